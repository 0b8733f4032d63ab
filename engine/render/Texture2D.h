#pragma once
// A picture: its size is always known (even with no renderer); the backend copy is made on the
// first draw by a renderer and remade if a different renderer draws it. A picture may arrive
// still decoding: its pixels are waited for on their first use, and a renderer that does not
// wait skips it until they are there.

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace sky {

class GpuTexture;
class PictureDecode;
class Renderer;

class Texture2D : public Ref {
public:
    /// Takes the pixels; `path` names it in logs and dumps. Autoreleased.
    static Texture2D* createWithImage(Image image, std::string path = {});
    /// A `width` x `height` picture whose pixels `pixels` delivers. A failed decode logs one line
    /// and leaves the checker at that size. With `sourceFile` (the file the pixels come from),
    /// the pixels are let go once a renderer holds its own copy, and decoded again from the
    /// file should they be asked for. Autoreleased.
    static Texture2D* createDecoding(int width, int height, std::shared_ptr<PictureDecode> pixels,
                                     std::string path, std::string sourceFile = {});
    /// The shared 32 x 32 checker for missing pictures; lives for the process.
    static Texture2D* placeholder();

    ~Texture2D() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    const std::string& getPath() const { return _path; }
    /// The checker (waits for a picture still decoding).
    bool isPlaceholder() const;
    /// The pixels (waits for a picture still decoding). A placeholder's are the small checker,
    /// whatever the texture's size.
    const Image& image() const;
    /// No pixel is translucent (waits for a picture still decoding).
    bool isOpaque() const { return image().isOpaque(); }
    /// Bytes of decoded pixels this picture holds in memory now (0 once a renderer has its own
    /// copy and the pixels were let go, or while they are still decoding).
    size_t pixelBytesHeld() const {
        return _pixelsDropped ? 0 : size_t(_image.width()) * size_t(_image.height()) * 4;
    }
    /// Still decoding, without waiting.
    bool isDecoding() const;
    /// Takes the decoded pixels if they have arrived; true once none are outstanding.
    bool collectIfDecoded() const;
    /// Waits for a decode under way (nothing to do once the pixels were let go).
    void awaitDecoded() const {
        if (!_pixelsDropped) finishDecoding();
    }

    /// The backend texture for `renderer`, uploading on first use; null if the backend refused,
    /// or if the pixels are still decoding and `renderer` does not wait for pictures.
    GpuTexture* gpuFor(Renderer& renderer);
    /// Called once a frame, after drawing: a picture from a file of at least `minBytes` that no
    /// renderer drew for `idleFrames` such calls lets go of the renderer's copy, as if never
    /// drawn (its next draw decodes the file again). True when it let go.
    bool releaseIfIdle(int idleFrames, size_t minBytes);

private:
    Texture2D() = default;
    void finishDecoding() const;
    bool uploadInPlace(Renderer& renderer);

    // Mutable: decoding finishes on the first look at the pixels, which is a const query.
    mutable Image _image;
    mutable std::shared_ptr<PictureDecode> _decoding;
    mutable bool _placeholder = false;
    int _width = 0;
    int _height = 0;
    std::string _path;
    std::string _sourceFile;
    mutable bool _pixelsDropped = false;  // uploaded, and the pixels let go (_sourceFile has them)
    std::unique_ptr<GpuTexture> _gpu;
    uint64_t _gpuOwner = 0;
    bool _drawnSinceIdleCheck = false;
    int _idleFrames = 0;
};

}  // namespace sky
