#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Renderer.h"

namespace sky {

Texture2D* Texture2D::createWithImage(Image image, std::string path) {
    auto* t = new Texture2D();
    t->width_ = image.width();
    t->height_ = image.height();
    t->image_ = std::move(image);
    t->path_ = std::move(path);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createDecoding(int width, int height, std::shared_ptr<PictureDecode> pixels,
                                     std::string path, std::string sourceFile) {
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->decoding_ = std::move(pixels);
    t->path_ = std::move(path);
    t->sourceFile_ = std::move(sourceFile);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::placeholder() {
    static Texture2D* shared = [] {
        auto* t = new Texture2D();
        t->image_ = Image::placeholder();
        t->width_ = t->image_.width();
        t->height_ = t->image_.height();
        t->path_ = "<placeholder>";
        t->placeholder_ = true;
        return t;
    }();
    return shared;
}

Texture2D::~Texture2D() = default;

void Texture2D::finishDecoding() const {
    if (pixelsDropped_) {
        pixelsDropped_ = false;
        decoding_ = std::make_shared<PictureDecode>(sourceFile_);
    }
    if (!decoding_) return;
    Image decoded = decoding_->take();
    decoding_.reset();
    if (!decoded.empty() && (decoded.width() != width_ || decoded.height() != height_)) {
        log(LogPriority::Error, "skyrend",
            "image %s: its header says %dx%d, its pixels are %dx%d (showing the placeholder)", path_.c_str(),
            width_, height_, decoded.width(), decoded.height());
        decoded = Image();
    } else if (decoded.empty() && Image::hasDecoders()) {
        log(LogPriority::Error, "skyrend", "image unreadable: %s (showing the placeholder)", path_.c_str());
    }
    if (decoded.empty()) {
        // A small checker, stretched over the promised size when drawn: a header's size is no
        // reason to allocate it.
        decoded = Image::placeholder();
        placeholder_ = true;
    }
    image_ = std::move(decoded);
}

bool Texture2D::isPlaceholder() const {
    if (pixelsDropped_) return false;  // only real pictures are let go
    finishDecoding();
    return placeholder_;
}

const Image& Texture2D::image() const {
    finishDecoding();
    return image_;
}

bool Texture2D::isDecoding() const { return decoding_ && !decoding_->isDone(); }

bool Texture2D::collectIfDecoded() const {
    if (pixelsDropped_) return true;
    if (isDecoding()) return false;
    finishDecoding();
    return true;
}

GpuTexture* Texture2D::gpuFor(Renderer& renderer) {
    if (gpuOwner_ != renderer.id()) {
        if (isDecoding() && !renderer.waitsForPictures()) {
            renderer.notePictureNotReady();
            return nullptr;
        }
        finishDecoding();
        gpu_ = image_.empty() ? nullptr : renderer.createTexture(image_);
        gpuOwner_ = renderer.id();
        // The renderer has its copy: holding a second one only costs memory. The checker stays
        // (it has no file to come back from).
        if (gpu_ && !sourceFile_.empty() && !placeholder_) {
            image_ = Image();
            pixelsDropped_ = true;
        }
    }
    return gpu_.get();
}

}  // namespace sky
