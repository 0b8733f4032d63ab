#pragma once
// A picture: its size is always known (even with no renderer); the backend copy is made on the
// first draw by a renderer and remade if a different renderer draws it.

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace sky {

class GpuTexture;
class Renderer;

class Texture2D : public Ref {
public:
    /// Takes the pixels; `path` names it in logs and dumps. Autoreleased.
    static Texture2D* createWithImage(Image image, std::string path = {});
    /// The shared 32 x 32 checker for missing pictures; lives for the process.
    static Texture2D* placeholder();

    ~Texture2D() override;

    int getPixelsWide() const { return image_.width(); }
    int getPixelsHigh() const { return image_.height(); }
    const std::string& getPath() const { return path_; }
    bool isPlaceholder() const { return placeholder_; }
    const Image& image() const { return image_; }

    /// The backend texture for `renderer`, uploading on first use; null if the backend refused.
    GpuTexture* gpuFor(Renderer& renderer);

private:
    Texture2D() = default;

    Image image_;
    std::string path_;
    bool placeholder_ = false;
    std::unique_ptr<GpuTexture> gpu_;
    uint64_t gpuOwner_ = 0;
};

}  // namespace sky
