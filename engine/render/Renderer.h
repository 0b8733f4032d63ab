#pragma once
// The drawing interface the node tree calls. Coordinates are design units (y up, origin bottom
// left); the backend maps them to pixels through the viewport set for the frame.
//
// A frame: setBackFaceCulling(director culling flag); beginFrame(director viewport rect, design
// scale, design size); visit the running scene and the notification node; endFrame(); present().

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"

namespace sky {

class Texture2D;
class Image;
class PixelTarget;

/// Writes a picture into a texture's rows; false when it cannot (the texture is then dropped).
/// `opaque` says whether every alpha it wrote is 255.
using PixelFill = std::function<bool(PixelTarget& target, bool& opaque)>;

/// A texture living in a backend. Destroying it after its renderer is gone is safe.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

enum class BlendMode : uint8_t { Alpha, Additive, Opaque };

/// One textured (or, with a null texture, solid) rectangle of a node.
struct QuadDraw {
    Texture2D* texture = nullptr;
    Rect source;                        ///< pixels in the texture, y down from the top left
    Rect local;                         ///< the rectangle in node space (y up)
    const Mat4* transform = nullptr;    ///< node to world
    Color4B color{255, 255, 255, 255};  ///< colour and alpha modulation
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

/// A vertex in world design coordinates; z != 0 is seen through the perspective camera.
struct Vertex {
    float x = 0, y = 0, z = 0;
    Color4B color{255, 255, 255, 255};
    float u = 0, v = 0;  ///< 0..1 over the whole texture, v down
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Unique per renderer instance; textures use it to know where they were uploaded.
    uint64_t id() const { return _id; }

    /// Starts a frame: clears the whole output to black (the letterbox bars) and the design area
    /// to `clear`. `viewport` is the design area in output pixels (origin top left), `scale`
    /// the pixels per design unit, `designSize` the design resolution.
    virtual void beginFrame(const Rect& viewport, float scale, const Size& designSize,
                            Color4B clear = {0, 0, 0, 255}) = 0;
    /// Flushes pending batches; the frame's pixels are then complete (readPixels sees them).
    virtual void endFrame() = 0;
    /// Shows the frame on screen (no-op for offscreen backends).
    virtual void present() {}

    /// Uploads RGBA pixels. Returns null when the backend cannot (the texture then draws nothing).
    virtual std::unique_ptr<GpuTexture> createTexture(const Image& image) = 0;
    /// True for a backend whose textures live in this process's memory and can be written in
    /// place: a picture then decodes straight into its texture, with no second copy.
    virtual bool fillsTexturesInPlace() const { return false; }
    /// A `width` x `height` texture whose pixels `fill` writes; null when the backend cannot
    /// or `fill` fails.
    virtual std::unique_ptr<GpuTexture> createTextureInPlace(int width, int height, const PixelFill& fill) {
        return nullptr;
    }

    virtual void drawQuad(const QuadDraw& quad) = 0;
    /// Triangle list (count a multiple of 3); consecutive calls with the same texture and blend
    /// are sent as one batch. A null texture draws vertex colours.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                               BlendMode blend = BlendMode::Alpha) = 0;

    /// Clipping: draws between beginClip and beginClipContent form the stencil, draws between
    /// beginClipContent and endClip are shown only inside it (outside it when inverted).
    /// A stencil pixel counts when its alpha is above `alphaThreshold` (0..1).
    virtual void beginClip(bool inverted, float alphaThreshold) = 0;
    virtual void beginClipContent() = 0;
    virtual void endClip() = 0;

    /// When on, triangles and quads whose design-space winding is clockwise (their back) are skipped.
    void setBackFaceCulling(bool on) { _culling = on; }
    bool isBackFaceCulling() const { return _culling; }

    /// The eye distance of the perspective camera (design height / 2 / tan 30 degrees), set by beginFrame.
    float getEyeDistance() const { return _eye; }

    /// On (the default): a picture still decoding is waited for when drawn, so every frame is
    /// complete. Off: it is left out until its pixels are there (a window's first frames).
    void setWaitsForPictures(bool on) { _waitsForPictures = on; }
    bool waitsForPictures() const { return _waitsForPictures; }
    /// Pictures left out of the current or last frame because they were still decoding.
    int picturesNotReady() const { return _picturesNotReady; }
    void notePictureNotReady() { ++_picturesNotReady; }

    /// The last finished frame as RGBA rows (top row first). False when the backend has no pixels.
    virtual bool readPixels(Image& out) { return false; }

    /// Draw calls sent to the backend in the current or last frame (for tests and benchmarks).
    int drawCallCount() const { return _drawCalls; }

protected:
    void setEyeDistance(float z) { _eye = z; }
    void countDrawCall(int n = 1) { _drawCalls += n; }
    void resetDrawCalls() {
        _drawCalls = 0;
        _picturesNotReady = 0;
    }

private:
    uint64_t _id;
    bool _culling = false;
    bool _waitsForPictures = true;
    int _picturesNotReady = 0;
    float _eye = 0;
    int _drawCalls = 0;
};

}  // namespace sky
