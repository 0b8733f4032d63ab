// The atlas reader: any text parses or gives a reason, and every frame the cache then holds is
// a finite rectangle inside its texture (a 2048 x 2048 one, known from its header alone).
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/render/PlistAtlas.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

// A PNG header for 2048 x 2048 RGBA: enough to size the texture; its pixels are never wanted.
const unsigned char kTextureHeader[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0,    0,
                                        13,   'I', 'H', 'D', 'R',  0,    0,    8,    0,    0,    0,
                                        8,    0,   8,   6,   0,    0,    0,    0xB2, 0xA7, 0xD3, 0x30};

bool finite(const sky::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setUp = [] {
        sky::fuzz::quietLogs();
        const auto& dir = sky::fuzz::scratchDir();
        sky::fuzz::writeFile(dir / "atlas.png", kTextureHeader, sizeof kTextureHeader);
        sky::FileUtils::getInstance()->setResourceRoot(dir.string());
        sky::TextureCache::getInstance()->holdDecoding();  // sizes only: no decoding threads
        return true;
    }();
    (void)setUp;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto atlas = sky::parsePlistAtlas(text, error);
    if (!atlas) SKY_FUZZ_CHECK(!error.empty());

    sky::fuzz::writeFile(sky::fuzz::scratchDir() / "atlas.plist", text);
    sky::SpriteFrameCache* cache = sky::SpriteFrameCache::getInstance();
    if (cache->addSpriteFramesWithFile("atlas.plist", "atlas.png") && atlas) {
        for (const auto& f : atlas->frames) {
            sky::SpriteFrame* frame = cache->getSpriteFrameByName(f.name);
            if (!frame) continue;
            const sky::Rect& r = frame->getRect();
            const sky::Texture2D* t = frame->getTexture();
            SKY_FUZZ_CHECK(finite(r));
            SKY_FUZZ_CHECK(r.origin.x >= 0 && r.origin.y >= 0 && r.size.width >= 0 && r.size.height >= 0);
            SKY_FUZZ_CHECK(r.getMaxX() <= float(t->getPixelsWide()) &&
                           r.getMaxY() <= float(t->getPixelsHigh()));
        }
    }
    sky::SpriteFrameCache::destroyInstance();
    sky::AutoreleasePool::getInstance().clear();
    return 0;
}
