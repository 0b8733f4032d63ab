#include "engine/render/Texture2D.h"

#include "engine/render/Renderer.h"

namespace sky {

Texture2D* Texture2D::createWithImage(Image image, std::string path) {
    auto* t = new Texture2D();
    t->image_ = std::move(image);
    t->path_ = std::move(path);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::placeholder() {
    static Texture2D* shared = [] {
        auto* t = new Texture2D();
        t->image_ = Image::placeholder();
        t->path_ = "<placeholder>";
        t->placeholder_ = true;
        return t;
    }();
    return shared;
}

Texture2D::~Texture2D() = default;

GpuTexture* Texture2D::gpuFor(Renderer& renderer) {
    if (gpuOwner_ != renderer.id()) {
        gpu_ = image_.empty() ? nullptr : renderer.createTexture(image_);
        gpuOwner_ = renderer.id();
    }
    return gpu_.get();
}

}  // namespace sky
