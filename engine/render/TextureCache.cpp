#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/render/PictureDecode.h"

namespace sky {

namespace {
TextureCache* instance = nullptr;
// Two are plenty for a loading screen's second; more only fight over memory as they fill it.
constexpr unsigned kMaxDecodeThreads = 2;
// Enough for a PNG header, and for a JPEG's frame header behind its tables.
constexpr size_t kHeaderBytes = 4096;
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!instance) {
        instance = new TextureCache();
        // Idle workers must not outlive main: their threads hold the decoders' thread-local state.
        static const bool stopAtExit = std::atexit([] {
                                           if (instance) instance->_workers.reset();
                                       }) == 0;
        (void)stopAtExit;
    }
    return instance;
}

void TextureCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    // Workers go first, while everything their jobs touch is still here.
    _workers.reset();
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    if (_byNameRoot != files->getRootGeneration()) {
        _byName.clear();
        _byNameRoot = files->getRootGeneration();
    }
    if (auto it = _byName.find(path); it != _byName.end()) return it->second;
    const std::string full = files->fullPathForFilename(path);
    const std::string& key = full.empty() ? path : full;
    Texture2D* texture = nullptr;
    if (auto it = _textures.find(key); it != _textures.end()) {
        texture = it->second.get();
    } else {
        texture = load(path, full);
        _textures[key] = texture;
    }
    // A missing file is looked for again next time: it may have appeared meanwhile.
    if (!full.empty()) _byName.emplace(path, texture);
    return texture;
}

Texture2D* TextureCache::load(const std::string& path, const std::string& fullPath) {
    if (path.empty()) {
        SKY_LOGE("image with an empty name: showing the placeholder");
        return Texture2D::placeholder();
    }
    if (fullPath.empty()) {
        SKY_LOGE("image not found: %s (showing the placeholder)", path.c_str());
        return Texture2D::placeholder();
    }
    FileUtils* files = FileUtils::getInstance();
    int width = 0, height = 0;
    std::vector<unsigned char> head = files->getDataFromFile(fullPath, kHeaderBytes);
    bool sized = Image::probeSize(head, width, height);
    if (!sized && head.size() == kHeaderBytes)  // a JPEG with large tables or comments first
        sized = Image::probeSize(files->getDataFromFile(fullPath), width, height);
    if (sized && (width > kMaxPictureSide || height > kMaxPictureSide)) {
        SKY_LOGE("image too large: %s is %dx%d, more than %dx%d (showing the placeholder)", path.c_str(),
                 width, height, kMaxPictureSide, kMaxPictureSide);
        return Texture2D::placeholder();
    }
    if (_background) {
        if (sized) {
            auto job = std::make_shared<PictureDecode>(fullPath);
            if (!_onDemand) schedule(job);
            Texture2D* texture = Texture2D::createDecoding(width, height, std::move(job), path, fullPath);
            if (!_onDemand) _decoding.emplace_back(texture);
            ++_loads;
            return texture;
        }
    }
    Image image;
    if (!image.decode(files->getDataFromFile(fullPath), path)) {
        if (Image::hasDecoders()) SKY_LOGE("image unreadable: %s (showing the placeholder)", path.c_str());
        return Texture2D::placeholder();
    }
    ++_loads;
    return Texture2D::createWithImage(std::move(image), path);
}

void TextureCache::schedule(std::shared_ptr<PictureDecode> job) {
    job->markQueued();
    if (_holding) {
        _held.push_back(std::move(job));
        return;
    }
    if (!_workers) {
        _workers = std::make_unique<WorkerPool>(WorkerPool::spareThreads(kMaxDecodeThreads));
        _workers->submit(&Image::prepareDecoders);  // the decoders' module, before the first job
    }
    _workers->submit([job = std::move(job)] { job->run(); });
}

void TextureCache::holdDecoding() { _holding = true; }

void TextureCache::resumeDecoding() {
    if (!_holding) return;
    _holding = false;
    std::vector<std::shared_ptr<PictureDecode>> held;
    held.swap(_held);
    for (auto& job : held)
        if (!job->isDone()) schedule(std::move(job));
}

size_t TextureCache::collectDecoded() {
    if (_decoding.empty()) return 0;
    std::erase_if(_decoding, [](const RefPtr<Texture2D>& t) { return t->collectIfDecoded(); });
    // Nothing left to decode: the threads go until the next picture needs them.
    if (_decoding.empty() && _held.empty()) _workers.reset();
    return _decoding.size();
}

void TextureCache::finishDecoding() {
    for (auto& t : _decoding) t->awaitDecoded();
    _decoding.clear();
    if (_held.empty()) _workers.reset();
}

size_t TextureCache::releaseIdle() {
    if (_idleFrames <= 0) return 0;
    size_t released = 0;
    for (auto& [key, texture] : _textures)
        if (texture->releaseIfIdle(_idleFrames, _idleMinBytes)) ++released;
#if defined(__GLIBC__)
    // A big picture's pages go back at once, but what its decode left in the heap stays untrimmed.
    if (released) malloc_trim(0);
#endif
    return released;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = _textures.find(keyFor(path));
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    _textures.erase(keyFor(path));
    _byName.clear();
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    _byName.clear();
}

}  // namespace sky
