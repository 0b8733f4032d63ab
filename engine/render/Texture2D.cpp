#include "engine/render/Texture2D.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Renderer.h"

namespace sky {

Texture2D* Texture2D::createWithImage(Image image, std::string path) {
    auto* t = new Texture2D();
    t->_width = image.width();
    t->_height = image.height();
    t->_image = std::move(image);
    t->_path = std::move(path);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createDecoding(int width, int height, std::shared_ptr<PictureDecode> pixels,
                                     std::string path, std::string sourceFile) {
    auto* t = new Texture2D();
    t->_width = width;
    t->_height = height;
    t->_decoding = std::move(pixels);
    t->_path = std::move(path);
    t->_sourceFile = std::move(sourceFile);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::placeholder() {
    static Texture2D* shared = [] {
        auto* t = new Texture2D();
        t->_image = Image::placeholder();
        t->_width = t->_image.width();
        t->_height = t->_image.height();
        t->_path = "<placeholder>";
        t->_placeholder = true;
        return t;
    }();
    return shared;
}

Texture2D::~Texture2D() = default;

void Texture2D::finishDecoding() const {
    if (_pixelsDropped) {
        _pixelsDropped = false;
        _decoding = std::make_shared<PictureDecode>(_sourceFile);
    }
    if (!_decoding) return;
    Image decoded = _decoding->take();
    _decoding.reset();
    if (!decoded.empty() && (decoded.width() != _width || decoded.height() != _height)) {
        log(LogPriority::Error, "skyrend",
            "image %s: its header says %dx%d, its pixels are %dx%d (showing the placeholder)", _path.c_str(),
            _width, _height, decoded.width(), decoded.height());
        decoded = Image();
    } else if (decoded.empty() && Image::hasDecoders()) {
        log(LogPriority::Error, "skyrend", "image unreadable: %s (showing the placeholder)", _path.c_str());
    }
    if (decoded.empty()) {
        // A small checker, stretched over the promised size when drawn: a header's size is no
        // reason to allocate it.
        decoded = Image::placeholder();
        _placeholder = true;
    }
    _image = std::move(decoded);
}

bool Texture2D::isPlaceholder() const {
    if (_pixelsDropped) return false;  // only real pictures are let go
    finishDecoding();
    return _placeholder;
}

const Image& Texture2D::image() const {
    finishDecoding();
    return _image;
}

bool Texture2D::isDecoding() const { return _decoding && !_decoding->isDone(); }

bool Texture2D::collectIfDecoded() const {
    if (_pixelsDropped) return true;
    if (isDecoding()) return false;
    finishDecoding();
    return true;
}

// A picture no one has decoded yet goes straight from its file into the renderer's texture: one
// copy of its pixels instead of a decoded image beside the texture. Anything unusual (a broken
// file, a size that is not the header's) is left to the ordinary path, which says what is wrong.
bool Texture2D::uploadInPlace(Renderer& renderer) {
    if (_sourceFile.empty() || _placeholder || _image.hasPixels() || !renderer.fillsTexturesInPlace())
        return false;
    if (!_pixelsDropped) {
        // A queued picture is the workers' while the renderer does not wait (a window's first frames).
        if (!_decoding || (_decoding->isQueued() && !renderer.waitsForPictures())) return false;
        if (!_decoding->takeOver()) return false;
    }
    _decoding.reset();
    _pixelsDropped = true;  // from here on the file has them, as after an upload
    const std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(_sourceFile);
    DecodeNotes notes;
    _gpu = renderer.createTextureInPlace(_width, _height, [&](PixelTarget& target, bool& opaque) {
        return Image::decodeInto(bytes, target, opaque, notes);
    });
    if (!_gpu) return false;
    Image::logWarnings(notes, _sourceFile);
    _gpuOwner = renderer.id();
    return true;
}

GpuTexture* Texture2D::gpuFor(Renderer& renderer) {
    _drawnSinceIdleCheck = true;
    if (_gpuOwner != renderer.id() && uploadInPlace(renderer)) return _gpu.get();
    if (_gpuOwner != renderer.id()) {
        if (isDecoding() && !renderer.waitsForPictures()) {
            renderer.notePictureNotReady();
            return nullptr;
        }
        finishDecoding();
        _gpu = _image.empty() ? nullptr : renderer.createTexture(_image);
        _gpuOwner = renderer.id();
        // The renderer has its copy: holding a second one only costs memory. The checker stays
        // (it has no file to come back from).
        if (_gpu && !_sourceFile.empty() && !_placeholder) {
            _image = Image();
            _pixelsDropped = true;
        }
    }
    return _gpu.get();
}

bool Texture2D::releaseIfIdle(int idleFrames, size_t minBytes) {
    if (!_gpu) return false;
    if (_drawnSinceIdleCheck) {
        _drawnSinceIdleCheck = false;
        _idleFrames = 0;
        return false;
    }
    if (++_idleFrames < idleFrames) return false;
    // Only a copy the file can give back: pixels held here, or the checker, stay as they are.
    if (!_pixelsDropped || _sourceFile.empty() || _placeholder) return false;
    if (size_t(_width) * size_t(_height) * 4 < minBytes) return false;
    _gpu.reset();
    _gpuOwner = 0;
    _idleFrames = 0;
    return true;
}

}  // namespace sky
