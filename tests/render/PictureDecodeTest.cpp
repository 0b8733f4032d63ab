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
        std::ofstream(root_ / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), png.size());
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
    const std::vector<unsigned char> shipped =
        bytesOf(std::string(SKYREND_TEST_RESOURCES) + "/UI/loading01.jpg");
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
    hugePng[16] = 0x01;  // width 16 M: the header is read; refusing it is the cache's job
    std::vector<unsigned char> tooWide = png;
    tooWide[16] = 0x80;
    std::vector<unsigned char> cut = jpegHeader(300, 200, 3000);
    cut.resize(cut.size() - 6);
    const Case cases[] = {
        {"png", png, true, 37, 5},
        {"shipped jpeg", shipped, true, decoded.width(), decoded.height()},
        {"jpeg with a long comment first", jpegHeader(300, 200, 3000), true, 300, 200},
        {"png cut inside IHDR", {png.begin(), png.begin() + 20}, false, 0, 0},
        {"jpeg cut inside its frame", cut, false, 0, 0},
        {"png claiming 16 M pixels a side", hugePng, true, 0x01000025, 5},
        {"png claiming more than an int a side", tooWide, false, 0, 0},
        {"jpeg with a zero height", jpegHeader(300, 0, 4), false, 0, 0},
        {"jpeg reaching its data without a frame",
         bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6}), false, 0, 0},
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

// The header promised a size: the texture keeps it, so atlas frames cut from it stay inside, but
// its checker is the small one, stretched.
TEST_F(PictureDecodeTest, ABrokenBodyShowsTheCheckerAtItsSizeWithOneLine) {
    writeCorruptBodyPng("bad.png", 64, 48);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* t = cache->addImage("bad.png");
    EXPECT_EQ(t->getPixelsWide(), 64);
    cache->finishDecoding();
    cache->collectDecoded();
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->getPixelsHigh(), 48);
    EXPECT_EQ(t->image().width(), 32);
    EXPECT_EQ(t->image().height(), 32);
    EXPECT_EQ(cache->addImage("bad.png"), t);
    EXPECT_EQ(errorsMentioning("image unreadable: bad.png"), 1);
    // 8 of the checker's 32 pixels stretch to 16 of 64 across and 12 of 48 down.
    Image frame = drawFrame(spriteAt("bad.png", 100, 100));
    EXPECT_TRUE(sameColour(at(frame, 101, 147), kMagenta));
    EXPECT_TRUE(sameColour(at(frame, 114, 137), kMagenta));
    EXPECT_TRUE(sameColour(at(frame, 118, 147), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(sameColour(at(frame, 101, 134), Color4B(0, 0, 0, 255)));
    // A frame cut over one checker square shows that square alone.
    SpriteFrame* cut = SpriteFrame::createWithTexture(t, Rect(16, 12, 16, 12));
    Sprite* part = Sprite::createWithSpriteFrame(cut);
    part->setAnchorPoint(Vec2(0, 0));
    part->setPosition(300, 300);
    Image cutFrame = drawFrame(part);
    for (float x : {301.f, 308.f, 315.f})
        for (float y : {301.f, 306.f, 311.f})
            EXPECT_TRUE(sameColour(at(cutFrame, x, y), kMagenta)) << x << "," << y;
}

// Files that once hung a worker, or asked for gigabytes: each ends in one line and the checker.
TEST_F(PictureDecodeTest, HostilePicturesGiveOneLineAndTheChecker) {
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"png_truncated_chunk_hang.png", "image unreadable: r0.png"},
        {"png_header_only_16384x16384.png", "image too large: r1.png is 16384x16384, more than 4096x4096"},
        {"bmp_header_12GB_alloc.png", "image unreadable: r2.png"},
        {"xcf_header_huge_alloc.png", "image unreadable: r3.png"},
    };
    TextureCache* cache = TextureCache::getInstance();
    std::vector<Texture2D*> textures;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "r" + std::to_string(i) + ".png";
        std::filesystem::copy_file(
            std::string(SKYREND_SOURCE_DIR) + "/fuzz/regressions/picture/" + cases[i].file, root_ / name);
        textures.push_back(cache->addImage(name));
    }
    cache->finishDecoding();
    cache->collectDecoded();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_TRUE(textures[i]->isPlaceholder());
        EXPECT_LE(textures[i]->image().width(), 32);
        EXPECT_EQ(errorsMentioning(cases[i].line), 1);
    }
    EXPECT_EQ(errors_.size(), std::size(cases));
}

TEST_F(PictureDecodeTest, OpacityIsKnownOnceDecoded) {
    Image clear = solidImage(6, 4, kBlue);
    clear.pixel(5, 3)[3] = 254;
    writePng("clear.png", clear);
    writeSolidPng("solid.png", 6, 4, kBlue);
    struct Case {
        std::string file;
        bool opaque;
    };
    const Case cases[] = {
        {"solid.png", true},
        {"clear.png", false},
        {std::string(SKYREND_TEST_RESOURCES) + "/UI/loading01.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Texture2D* t = TextureCache::getInstance()->addImage(c.file);
        EXPECT_FALSE(t->isPlaceholder());
        EXPECT_EQ(t->isOpaque(), c.opaque);
    }
    EXPECT_TRUE(Texture2D::placeholder()->isOpaque());
}

// A PNG with a broken ancillary chunk decodes with a warning; many of them log a few lines.
TEST_F(PictureDecodeTest, DecoderWarningsAreFewLinesForManyPictures) {
    writeSolidPng("w.png", 4, 4, kBlue);
    std::vector<unsigned char> png = bytesOf((root_ / "w.png").string());
    const std::vector<unsigned char> text = bytes({0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 1, 2, 3, 4});
    png.insert(png.begin() + 33, text.begin(), text.end());  // after IHDR, with a wrong CRC
    std::ofstream(root_ / "bg.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    Texture2D* background = TextureCache::getInstance()->addImage("bg.png");
    TextureCache::getInstance()->finishDecoding();
    EXPECT_FALSE(background->isPlaceholder());
    EXPECT_EQ(errorsMentioning("bg.png: 1 decoder warning(s)"), 1) << "told once the pixels are taken in";
    for (int i = 0; i < 40; ++i) {
        Image img;
        ASSERT_TRUE(img.decode(png, "w.png"));
        EXPECT_EQ(img.pixel(1, 1)[2], 255);
    }
    EXPECT_GE(errorsMentioning("image w.png: 1 decoder warning(s), the first: tEXt: CRC error"), 1);
    EXPECT_LE(errors_.size(), 9u);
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

// A picture first drawn by the software renderer decodes straight into its texture: no decoded
// copy is held on the way, even by a renderer that does not wait, and the frame is the one an
// uploaded image gives, byte for byte (translucent PNG and JPEG alike).
TEST_F(PictureDecodeTest, PicturesDecodedIntoTheirTexturesDrawLikeUploadedOnes) {
    Image ramp(97, 61);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x) {
            uint8_t* p = ramp.pixel(x, y);
            p[0] = uint8_t(x * 2), p[1] = uint8_t(y * 4), p[2] = uint8_t(x * y), p[3] = uint8_t(x * 2 + y);
        }
    writePng("ramp.png", ramp);
    const std::string jpeg = std::string(SKYREND_TEST_RESOURCES) + "/UI/loading01.jpg";
    for (const std::string& file : {(root_ / "ramp.png").string(), jpeg}) {
        SCOPED_TRACE(file);
        Image decoded;
        ASSERT_TRUE(decoded.decode(bytesOf(file)));
        Sprite* uploaded = Sprite::createWithTexture(Texture2D::createWithImage(std::move(decoded)));
        uploaded->setPosition(300, 400);
        const Image want = drawFrame(uploaded);

        TextureCache::getInstance()->setDecodeOnDemand(true);
        Sprite* inPlace = Sprite::create(file);
        inPlace->setPosition(300, 400);
        renderer_->setWaitsForPictures(false);
        const Image got = drawFrame(inPlace);
        EXPECT_EQ(renderer_->picturesNotReady(), 0);
        EXPECT_EQ(inPlace->getTexture()->pixelBytesHeld(), 0u);
        EXPECT_FALSE(inPlace->getTexture()->isDecoding());
        ASSERT_EQ(got.width(), want.width());
        EXPECT_TRUE(std::equal(got.data(), got.data() + size_t(got.width()) * got.height() * 4, want.data()));
        TextureCache::getInstance()->setDecodeOnDemand(false);
        renderer_.reset();
    }
    EXPECT_TRUE(errors_.empty());
}

// A broken file on that path is the checker with its one line, as anywhere else.
TEST_F(PictureDecodeTest, ABrokenPictureDecodedIntoItsTextureIsTheCheckerWithOneLine) {
    TextureCache::getInstance()->setDecodeOnDemand(true);
    Sprite* s = spriteAt(writeCorruptBodyPng("broken.png", 40, 40), 100, 100);
    const Image frame = drawFrame(s);
    EXPECT_TRUE(sameColour(at(frame, 102, 138), kMagenta));
    EXPECT_TRUE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(errorsMentioning("unreadable"), 1);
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

// A job that never ends must not hold up the pool's end (nor the exit behind it).
TEST(WorkerPool, StoppingLeavesAStuckJobBehind) {
    std::vector<std::string> lines;
    setLogSink([&](LogPriority, const std::string&, const std::string& text) { lines.push_back(text); });
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::future<void> done;
    {
        WorkerPool pool(1);
        std::promise<void> started;
        std::future<void> running = started.get_future();
        done = pool.submit([&started, released] {
            started.set_value();
            released.wait();
        });
        running.wait();
    }
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("a worker is still busy after 2000 ms; leaving it behind"), std::string::npos);
    release.set_value();
    done.wait();  // the thread left behind still delivers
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
