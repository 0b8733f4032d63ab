// Pictures decode behind the frame: their size is known at once, their pixels arrive later, and
// nothing may wait forever, draw garbage or lose a broken file's log line on the way.

#include <fstream>
#include <iterator>

#include "RenderTestSupport.h"
#include "engine/base/WorkerPool.h"

namespace sky::test {
namespace {

const Color4B kBlue(0, 0, 255, 255);
const Color4B kMagenta(255, 0, 255, 255);

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> bytes(std::initializer_list<int> values) {
    std::vector<unsigned char> out;
    for (int v : values) out.push_back(static_cast<unsigned char>(v));
    return out;
}

// A JPEG header up to its frame: SOI, a comment of `padding` bytes, then SOF0 for w x h.
std::vector<unsigned char> jpegHeader(int w, int h, size_t padding) {
    std::vector<unsigned char> b = bytes({0xFF, 0xD8, 0xFF, 0xFE});
    const size_t len = padding + 2;
    b.push_back(static_cast<unsigned char>(len >> 8));
    b.push_back(static_cast<unsigned char>(len & 0xFF));
    b.insert(b.end(), padding, 'x');
    const std::vector<unsigned char> sof =
        bytes({0xFF, 0xC0, 0x00, 0x11, 0x08, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 0x03});
    b.insert(b.end(), sof.begin(), sof.end());
    return b;
}

class PictureDecodeTest : public RenderTest {
protected:
    // A PNG whose header is sound and whose pixel data is not.
    std::string writeCorruptBodyPng(const std::string& rel, int w, int h) {
        writeSolidPng(rel, w, h, kBlue);
        std::vector<unsigned char> png = bytesOf((root_ / rel).string());
        for (size_t i = 41; i < png.size(); ++i) png[i] = static_cast<unsigned char>(i * 7);
        std::ofstream(root_ / rel, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        return rel;
    }

    Sprite* spriteAt(const std::string& file, float x, float y) {
        Sprite* s = Sprite::create(file);
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, y);
        return s;
    }
};

TEST_F(PictureDecodeTest, HeadersGiveTheSizeOrNothing) {
    writeSolidPng("p.png", 37, 5, kBlue);
    const std::vector<unsigned char> png = bytesOf((root_ / "p.png").string());
    const std::vector<unsigned char> shipped = bytesOf(std::string(SKYREND_TEST_RESOURCES) + "/UI/loading01.jpg");
    ASSERT_FALSE(shipped.empty());
    Image decoded;
    ASSERT_TRUE(decoded.decode(shipped));

    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        bool sized;
        int w, h;
    };
    std::vector<unsigned char> hugePng = png;
    hugePng[16] = 0x01;  // width 16 M
    std::vector<unsigned char> cut = jpegHeader(300, 200, 3000);
    cut.resize(cut.size() - 6);
    const Case cases[] = {
        {"png", png, true, 37, 5},
        {"shipped jpeg", shipped, true, decoded.width(), decoded.height()},
        {"jpeg with a long comment first", jpegHeader(300, 200, 3000), true, 300, 200},
        {"png cut inside IHDR", {png.begin(), png.begin() + 20}, false, 0, 0},
        {"jpeg cut inside its frame", cut, false, 0, 0},
        {"png claiming 16 M pixels a side", hugePng, false, 0, 0},
        {"jpeg with a zero height", jpegHeader(300, 0, 4), false, 0, 0},
        {"jpeg reaching its data without a frame", bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6}), false, 0, 0},
        {"jpeg segment without its marker", bytes({0xFF, 0xD8, 0x12, 0x34, 0x00, 0x08}), false, 0, 0},
        {"text", bytes({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}), false, 0, 0},
        {"nothing", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = -1, h = -1;
        EXPECT_EQ(Image::probeSize(c.data, w, h), c.sized);
        if (c.sized) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

TEST_F(PictureDecodeTest, BackgroundPixelsMatchADirectDecode) {
    Image img = solidImage(50, 30, kBlue);
    for (int x = 0; x < 50; ++x) img.pixel(x, 7)[0] = static_cast<uint8_t>(x * 5);
    writePng("a.png", img);
    Texture2D* t = TextureCache::getInstance()->addImage("a.png");
    EXPECT_EQ(t->getPixelsWide(), 50);
    EXPECT_EQ(t->getPixelsHigh(), 30);
    TextureCache::getInstance()->finishDecoding();
    EXPECT_FALSE(t->isDecoding());
    EXPECT_FALSE(t->isPlaceholder());
    ASSERT_EQ(t->image().width(), 50);
    for (int x = 0; x < 50; ++x) EXPECT_EQ(t->image().pixel(x, 7)[0], img.pixel(x, 7)[0]) << x;
    EXPECT_EQ(TextureCache::getInstance()->collectDecoded(), 0u);
    EXPECT_TRUE(errors_.empty());
}

// The header promised a size: the checker keeps it, so atlas frames cut from it stay inside.
TEST_F(PictureDecodeTest, ABrokenBodyShowsTheCheckerAtItsSizeWithOneLine) {
    writeCorruptBodyPng("bad.png", 64, 48);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* t = cache->addImage("bad.png");
    EXPECT_EQ(t->getPixelsWide(), 64);
    cache->finishDecoding();
    cache->collectDecoded();
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->image().width(), 64);
    EXPECT_EQ(t->image().height(), 48);
    EXPECT_EQ(cache->addImage("bad.png"), t);
    EXPECT_EQ(errorsMentioning("image unreadable: bad.png"), 1);
    Image frame = drawFrame(spriteAt("bad.png", 100, 100));
    EXPECT_TRUE(sameColour(at(frame, 102, 146), kMagenta));
}

// Held, nothing runs in the background: the thread that needs the pixels decodes them itself.
TEST_F(PictureDecodeTest, WhileHeldAPictureNeededNowDecodesWhereItIsNeeded) {
    writeSolidPng("a.png", 8, 8, kBlue);
    writeSolidPng("b.png", 8, 8, kBlue);
    TextureCache* cache = TextureCache::getInstance();
    cache->holdDecoding();
    Texture2D* a = cache->addImage("a.png");
    Texture2D* b = cache->addImage("b.png");
    EXPECT_TRUE(a->isDecoding());
    EXPECT_EQ(a->image().pixel(3, 3)[2], 255);
    EXPECT_FALSE(a->isDecoding());
    EXPECT_TRUE(b->isDecoding()) << "a held picture is not started behind the caller's back";
    cache->resumeDecoding();
    cache->finishDecoding();
    EXPECT_FALSE(b->isDecoding());
    EXPECT_FALSE(b->isPlaceholder());
}

TEST_F(PictureDecodeTest, ARendererThatDoesNotWaitLeavesADecodingPictureOut) {
    writeSolidPng("a.png", 40, 40, kBlue);
    TextureCache::getInstance()->holdDecoding();
    Sprite* s = spriteAt("a.png", 100, 100);
    renderer_ = SdlRenderer::createOffscreen(640, 960);
    renderer_->setWaitsForPictures(false);
    Image skipped = drawFrame(s);
    EXPECT_EQ(renderer_->picturesNotReady(), 1);
    EXPECT_TRUE(sameColour(at(skipped, 120, 120), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(s->getTexture()->isDecoding());

    renderer_->setWaitsForPictures(true);
    Image drawn = drawFrame(s);
    EXPECT_EQ(renderer_->picturesNotReady(), 0);
    EXPECT_TRUE(sameColour(at(drawn, 120, 120), kBlue));
}

// Textures outlive the cache (nodes hold them); their dropped jobs still deliver on demand.
TEST_F(PictureDecodeTest, DestroyingTheCacheWithQueuedWorkKeepsEveryPictureWhole) {
    std::vector<RefPtr<Texture2D>> kept;
    for (int i = 0; i < 24; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        writeSolidPng(name, 64 + i, 64, kBlue);
        kept.emplace_back(TextureCache::getInstance()->addImage(name));
    }
    TextureCache::destroyInstance();
    for (int i = 0; i < 24; ++i) {
        EXPECT_FALSE(kept[i]->isPlaceholder()) << i;
        EXPECT_EQ(kept[i]->image().width(), 64 + i);
    }
    EXPECT_TRUE(errors_.empty());
}

TEST(WorkerPool, ResultsComeBackThroughFuturesInAnyNumber) {
    WorkerPool pool(3);
    EXPECT_EQ(pool.threadCount(), 3u);
    std::vector<std::future<int>> results;
    for (int i = 0; i < 100; ++i) results.push_back(pool.submit([i] { return i * i; }));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(results[i].get(), i * i);
    EXPECT_EQ(WorkerPool(0).threadCount(), 1u);
    EXPECT_GE(WorkerPool::spareThreads(2), 1u);
    EXPECT_LE(WorkerPool::spareThreads(2), 2u);
}

}  // namespace
}  // namespace sky::test
