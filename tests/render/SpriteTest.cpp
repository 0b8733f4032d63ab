/*
 * Tests of picture loading, atlas frames, sprites and the renderers, run on small pictures made on
 * the spot. Most write a PNG or plist, load it by its relative name, draw it with drawFrame and
 * check a few telling pixels; those that need another viewport, scale or output size call
 * beginFrame, visit, endFrame and readPixels in that order themselves. Load counts, held bytes,
 * log lines and draw calls show which path was taken where the pixels alone would look the same.
 * The texture and frame caches are shared singletons, so settings such as decoding on demand have
 * to be made before the pictures they should affect are loaded.
 */
#include <SDL.h>
#include <rapidjson/document.h>

#include "RenderTestSupport.h"

namespace sky::test {
namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kMagenta(255, 0, 255, 255);

// The texture name goes in as given, so a bare name leaves the folder for the loader to work out.
// The metadata size is fixed at 64 x 32, whatever picture is named.
std::string atlasXml(const std::string& frames, const std::string& texture) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>" + texture +
           "</string><key>size</key><string>{64,32}</string></dict></dict></plist>";
}

// The rectangle is pasted in unchecked, which lets the malformed cases pass broken text through
// the same helper.
std::string frameXml(const std::string& name, const std::string& rect) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string></dict>";
}

// A 64 x 32 texture: red left half, green right half.
void writeTwoColourAtlas(RenderTest& t, const std::string& plist) {
    Image img = solidImage(64, 32, kRed);
    // The right half only swaps red for green; blue 0 and alpha 255 stay from the fill.
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) img.pixel(x, y)[0] = 0, img.pixel(x, y)[1] = 255;
    // The picture is written under ui/ but the plist names it without a folder, so it is found
    // only when the plist path is in ui/ too.
    t.writePng("ui/pair.png", img);
    t.writeFile(plist,
                atlasXml(frameXml("red.png", "{{0,0},{32,32}}") + frameXml("green.png", "{{32,0},{32,32}}"),
                         "pair.png"));
}

TEST_F(RenderTest, TextureCacheLoadsEachFileOnceAndKeysOnTheResolvedPath) {
    writeSolidPng("a.png", 4, 6, kRed);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* first = cache->addImage("a.png");
    Texture2D* again = cache->addImage("a.png");
    Texture2D* absolute = cache->addImage((root_ / "a.png").string());
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, absolute);
    // Three requests, one of them by absolute path, amount to one load.
    EXPECT_EQ(cache->getLoadCount(), 1);
    EXPECT_EQ(first->getPixelsWide(), 4);
    EXPECT_EQ(first->getPixelsHigh(), 6);
}

// A name asked for again is the same texture until the resource root moves; then the name is
// resolved again, under the new root (and a file that was missing is looked for again).
TEST_F(RenderTest, TextureCacheResolvesANameAgainAfterTheRootMoves) {
    // The two files share a name but differ in size, so the width tells which root a texture came
    // from.
    writeSolidPng("first/a.png", 4, 6, kRed);
    writeSolidPng("second/a.png", 2, 3, kGreen);
    TextureCache* cache = TextureCache::getInstance();
    FileUtils::getInstance()->setResourceRoot((root_ / "first").string());
    Texture2D* first = cache->addImage("a.png");
    EXPECT_EQ(cache->addImage("a.png"), first);
    // A failed lookup must not stick: the next request, after the file is written, has to give
    // real pixels with the root unchanged.
    EXPECT_TRUE(cache->addImage("b.png")->isPlaceholder());
    writeSolidPng("first/b.png", 1, 1, kRed);
    EXPECT_FALSE(cache->addImage("b.png")->isPlaceholder()) << "a file that appeared is found";
    FileUtils::getInstance()->setResourceRoot((root_ / "second").string());
    Texture2D* second = cache->addImage("a.png");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getPixelsWide(), 2);
    cache->removeAllTextures();
    EXPECT_NE(cache->addImage("a.png"), second) << "a removed texture is loaded again";
    // The four loads are first/a.png, first/b.png, second/a.png, and second/a.png again after the
    // removal. The miss on b.png and the repeated request add nothing, and removing the textures
    // doesn't reset the count.
    EXPECT_EQ(cache->getLoadCount(), 4);
}

// The host passes --resources as given: a folder relative to where the game was started works
// like an absolute one (real pixels, no checker, no "not found" line).
TEST_F(RenderTest, RelativeAndAbsoluteResourceRootsBothGiveThePicture) {
    writeSolidPng("ui/red.png", 4, 6, kRed);
    // The current directory belongs to the whole process, so it is noted here and put back for the
    // tests that follow.
    const std::filesystem::path started = std::filesystem::current_path();
    // From the parent folder, the scratch folder's bare name is a valid relative root.
    std::filesystem::current_path(root_.parent_path());
    const std::string name = root_.filename().string();
    for (const std::string& root : {name, "./" + name, root_.string()}) {
        SCOPED_TRACE(root);
        FileUtils::getInstance()->setResourceRoot(root);
        // Without a new cache, a later pass could be handed the texture an earlier one loaded, and
        // its own root would go untested.
        TextureCache::destroyInstance();
        Texture2D* t = TextureCache::getInstance()->addImage("ui/red.png");
        EXPECT_FALSE(t->isPlaceholder());
        ASSERT_TRUE(t->image().hasPixels());
        EXPECT_TRUE(sameColour(
            Color4B(t->image().pixel(0, 0)[0], t->image().pixel(0, 0)[1], t->image().pixel(0, 0)[2], 255),
            kRed));
    }
    std::filesystem::current_path(started);
    EXPECT_EQ(errorsMentioning("red.png"), 0);
}

// Once drawn, a picture from a file is held by the renderer alone; asking for its pixels, or a
// second renderer drawing it, decodes them again from the file.
TEST_F(RenderTest, DrawnPicturesLetTheirPixelsGoAndGetThemBackWhenAsked) {
    writeSolidPng("ui/red.png", 8, 4, kRed);
    Sprite* s = Sprite::create("ui/red.png");
    Texture2D* t = s->getTexture();
    s->setPosition(320, 480);
    ASSERT_TRUE(t->image().hasPixels());
    // 8 x 4 pixels of 4 bytes are 128 bytes, held until the first draw.
    EXPECT_EQ(t->pixelBytesHeld(), 8u * 4u * 4u);
    EXPECT_TRUE(sameColour(at(drawFrame(s), 320, 480), kRed));
    EXPECT_EQ(t->pixelBytesHeld(), 0u);
    EXPECT_EQ(t->getPixelsWide(), 8) << "the size stays known";
    EXPECT_FALSE(t->isPlaceholder());
    // This drops the renderer's copy while the texture holds no bytes, so the next frame can only
    // get its pixels from the file.
    renderer_.reset();
    EXPECT_TRUE(sameColour(at(drawFrame(s), 320, 480), kRed)) << "a new renderer gets the pixels again";
    const uint8_t* px = t->image().pixel(0, 0);
    EXPECT_TRUE(sameColour(Color4B(px[0], px[1], px[2], 255), kRed));
}

// A big picture left undrawn lets go of the renderer's copy but stays cached; drawn again, it
// decodes from its file to the same pixels. Small ones, and ones still drawn, keep theirs.
TEST_F(RenderTest, PicturesLeftUndrawnGoBackToTheirFilesAndComeBackTheSame) {
    Image stripes = solidImage(64, 32, kRed);
    // Every other row gets a green ramp from 0 to 252 and alpha 128, so that a change in colour,
    // position or blending after the second decode would show in the bytes.
    for (int y = 0; y < 32; y += 2)
        for (int x = 0; x < 64; ++x) stripes.pixel(x, y)[1] = uint8_t(x * 4), stripes.pixel(x, y)[3] = 128;
    writePng("ui/big.png", stripes);
    writeSolidPng("ui/small.png", 4, 4, kGreen);
    TextureCache* cache = TextureCache::getInstance();
    cache->setDecodeOnDemand(true);
    // The limit of 64 x 32 x 4 = 8192 bytes is exactly the big picture's size, so a picture at the
    // limit must still be let go; the small one has only 4 x 4 x 4 = 64. The first argument
    // matches the three frames drawn below without the big picture.
    cache->setReleaseIdle(3, 64u * 32u * 4u);
    Sprite* big = Sprite::create("ui/big.png");
    Sprite* small = Sprite::create("ui/small.png");
    // This sprite shares its texture with the small one, so drawing it alone keeps that texture in
    // use while the big one goes idle.
    Sprite* kept = Sprite::create("ui/small.png");
    big->setPosition(320, 480);
    small->setPosition(100, 100);
    Node* both = Node::create();
    both->addChild(big);
    both->addChild(small);
    const Image first = drawFrame(both);
    size_t released = cache->releaseIdle();  // as a host does after each frame
    // The count is summed over all the calls, so the test fixes how many pictures are let go by
    // the end, not the exact frame in which it happens.
    for (int frame = 0; frame < 3; ++frame) {
        drawFrame(kept);
        released += cache->releaseIdle();
    }
    EXPECT_EQ(released, 1u) << "the big picture only, once";
    EXPECT_TRUE(cache->contains("ui/big.png"));
    EXPECT_EQ(cache->releaseIdle(), 0u);
    const Image again = drawFrame(both);
    // Every byte of the two frames is compared, without tolerance, because decoding the same file
    // again must change nothing.
    EXPECT_EQ(std::vector<uint8_t>(first.data(), first.data() + first.width() * first.height() * 4),
              std::vector<uint8_t>(again.data(), again.data() + again.width() * again.height() * 4));
    cache->setReleaseIdle(0, 0);
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(cache->releaseIdle(), 0u) << "off";
}

// A run that draws nothing reads only the pictures' headers; the pixels come when asked for.
TEST_F(RenderTest, OnDemandDecodingGivesSizesAtOnceAndPixelsWhenAsked) {
    writeSolidPng("ui/red.png", 8, 4, kRed);
    TextureCache* cache = TextureCache::getInstance();
    // Set before addImage, so that the picture is never decoded on loading.
    cache->setDecodeOnDemand(true);
    Texture2D* t = cache->addImage("ui/red.png");
    EXPECT_EQ(t->getPixelsWide(), 8);
    EXPECT_EQ(t->getPixelsHigh(), 4);
    EXPECT_EQ(cache->collectDecoded(), 0u) << "nothing is decoding ahead";
    // The size was answered above, yet no pixels are held; the request below is what brings them
    // in.
    EXPECT_EQ(t->pixelBytesHeld(), 0u);
    // The last pixel of the 8 x 4 picture, which needs the decode to reach the end.
    const uint8_t* px = t->image().pixel(7, 3);
    EXPECT_TRUE(sameColour(Color4B(px[0], px[1], px[2], 255), kRed));
}

// Opaque pictures covering the design area spare the clear; the letterbox bars and whatever
// they leave uncovered are still cleared.
TEST_F(RenderTest, TheClearIsSkippedOnlyWhereOpaquePicturesCoverTheDesignArea) {
    writeSolidPng("ui/ground.png", 640, 960, kRed);
    writeSolidPng("ui/dot.png", 32, 32, kGreen);
    Sprite* ground = Sprite::create("ui/ground.png");
    ground->setPosition(320, 480);
    Sprite* dot = Sprite::create("ui/dot.png");
    dot->setPosition(100, 100);
    // All three frames go to one renderer, so what an earlier frame left behind would show
    // wherever a needed clear was skipped.
    renderer_ = SdlRenderer::createOffscreen(640, 960);
    // drawFrame can't be used here, since it always draws at scale 1 over the whole output.
    auto frame = [&](Node* node, Rect viewport, float scale) {
        renderer_->beginFrame(viewport, scale, Size(640, 960), Color4B(0, 0, 0, 255));
        node->visit(*renderer_, Mat4::identity(), 0);
        renderer_->endFrame();
        Image out;
        EXPECT_TRUE(renderer_->readPixels(out));
        return out;
    };
    auto pixel = [](const Image& img, int x, int y) {
        const uint8_t* p = img.pixel(x, y);
        return Color4B(p[0], p[1], p[2], 255);
    };
    const Color4B black(0, 0, 0, 255);
    Image full = frame(ground, Rect(0, 0, 640, 960), 1.0f);
    EXPECT_TRUE(sameColour(pixel(full, 5, 5), kRed));
    // Letterboxed: a 480 x 720 design area with bars to the sides and below.
    Image boxed = frame(ground, Rect(80, 0, 480, 720), 0.75f);
    EXPECT_TRUE(sameColour(pixel(boxed, 300, 300), kRed));
    // At scale 0.75 the design area covers x 80 to 560 and y 0 to 720, so these points lie in the
    // left, right and bottom bars. The frame before painted all three red, so black here proves
    // they were cleared.
    for (auto [x, y] : {std::pair{10, 300}, std::pair{630, 300}, std::pair{300, 900}})
        EXPECT_TRUE(sameColour(pixel(boxed, x, y), black)) << "bar at " << x << ", " << y;
    // Nothing opaque covers the area: last frame's red must not show through.
    Image small = frame(dot, Rect(0, 0, 640, 960), 1.0f);
    // Design y 100 is output row 959 - 100 = 859.
    EXPECT_TRUE(sameColour(pixel(small, 100, 859), kGreen));
    EXPECT_TRUE(sameColour(pixel(small, 320, 480), black));
}

TEST_F(RenderTest, MissingOrBrokenPicturesGiveThePlaceholderWithOneLogLine) {
    writeFile("broken.png", "this is not a png");
    // One name has no file and the other has a file that can't be decoded; both must end the same
    // way.
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        Sprite* a = Sprite::create(name);
        Sprite* b = Sprite::create(name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->getTexture()->isPlaceholder());
        EXPECT_EQ(a->getContentSize(), Size(32, 32));
        EXPECT_EQ(b->getTexture(), a->getTexture());
        // Two sprites were made from the name, but the failure is logged only for the first.
        EXPECT_EQ(errorsMentioning(name), 1);
    }
    // An unknown frame name also gives a usable 32 x 32 sprite rather than null.
    Sprite* noFrame = Sprite::createWithSpriteFrameName("nowhere.png");
    ASSERT_NE(noFrame, nullptr);
    EXPECT_EQ(noFrame->getContentSize(), Size(32, 32));
    EXPECT_EQ(errorsMentioning("nowhere.png"), 1);
    // The checker is visible: magenta in its first square.
    noFrame->setPosition(100, 100);
    Image img = drawFrame(noFrame);
    // The 32 x 32 sprite is centred on (100, 100), so its top left corner is at x 84, y 116 and
    // this point is 2 right and about 4 down from it.
    EXPECT_TRUE(sameColour(at(img, 86, 112), kMagenta));
}

TEST_F(RenderTest, AtlasFramesResolveTheirTextureNextToThePlistAndRepeatsAreIgnored) {
    writeTwoColourAtlas(*this, "ui/pair.plist");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("ui/pair.plist"));
    // Naming the picture outright leads to the same texture, and the repeat still reports success
    // while adding no frames and loading nothing.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("ui/pair.plist", "ui/pair.png"));
    EXPECT_EQ(frames->size(), 2u);
    EXPECT_EQ(TextureCache::getInstance()->getLoadCount(), 1);
    SpriteFrame* green = frames->getSpriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getRect(), Rect(32, 0, 32, 32));

    Sprite* s = Sprite::createWithSpriteFrameName("green.png");
    s->setPosition(320, 480);
    Image img = drawFrame(s);
    EXPECT_TRUE(sameColour(at(img, 320, 480), kGreen));
    // The 32 wide frame spans x 304 to 336, so 300 is outside it. Had the whole 64 wide picture
    // been drawn, it would start at 288 and this point would be red.
    EXPECT_TRUE(sameColour(at(img, 320 - 20, 480), Color4B(0, 0, 0, 255)));
}

TEST_F(RenderTest, MalformedAtlasesAddNothing) {
    // The picture exists, so a failure below comes from the plist and not from a missing texture.
    writeSolidPng("t.png", 8, 8, kRed);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not-xml", "<plist><dict><key>frames"},
        {"no-frames", "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>"},
        {"bad-rect", atlasXml(frameXml("a.png", "{{0,0},{8}}"), "t.png")},
        {"negative-size", atlasXml(frameXml("a.png", "{{0,0},{-8,8}}"), "t.png")},
        {"no-frame-key",
         atlasXml("<key>a.png</key><dict><key>offset</key><string>{0,0}</string></dict>", "t.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = writeFile(std::string(c.name) + ".plist", c.text);
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file));
        // Each bad file logs one line that names it; as the file names differ, lines from earlier
        // cases don't count here.
        EXPECT_EQ(errorsMentioning(file), 1);
    }
    // Checked after the whole loop, so a frame left behind by any of the cases would show.
    EXPECT_EQ(SpriteFrameCache::getInstance()->size(), 0u);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("absent.plist"));
}

TEST_F(RenderTest, SpriteSwapsAndDescribesItsPicture) {
    writeTwoColourAtlas(*this, "ui/pair.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/pair.plist");
    writeSolidPng("tall.png", 10, 40, kRed);

    Sprite* s = Sprite::create();
    // Without a picture the size is zero; each later swap takes the size of the new picture.
    EXPECT_EQ(s->getContentSize(), Size::ZERO);
    s->setTexture("tall.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 40));
    rapidjson::Document doc;
    // The description is built with the allocator of the document that receives it, so both share
    // one lifetime.
    doc.CopyFrom(describeNode(*s, doc.GetAllocator()), doc.GetAllocator());
    EXPECT_STREQ(doc["texture"].GetString(), "tall.png");

    s->setSpriteFrame("red.png");
    EXPECT_EQ(s->getContentSize(), Size(32, 32));
    rapidjson::Document doc2;
    doc2.CopyFrom(describeNode(*s, doc2.GetAllocator()), doc2.GetAllocator());
    EXPECT_STREQ(doc2["frame"].GetString(), "red.png");
    // Once a named frame is set, the description gives the frame instead of the texture, so the
    // earlier tall.png must not linger.
    EXPECT_FALSE(doc2.HasMember("texture"));
}

TEST_F(RenderTest, SpritesDrawWithAnchorFlipColourAndOpacity) {
    // Left half red, right half green.
    writeTwoColourAtlas(*this, "ui/pair.plist");
    Sprite* s = Sprite::create("ui/pair.png");
    // With the anchor at the bottom left, the 64 x 32 picture covers x 100 to 164 and y 100 to
    // 132. So x 110 falls in the red half, 150 in the green half, and (99, 99) just outside.
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(100, 100);
    Image plain = drawFrame(s);
    EXPECT_TRUE(sameColour(at(plain, 110, 110), kRed));
    EXPECT_TRUE(sameColour(at(plain, 150, 110), kGreen));
    EXPECT_TRUE(sameColour(at(plain, 99, 99), Color4B(0, 0, 0, 255)));

    s->setFlippedX(true);
    Image flipped = drawFrame(s);
    // The same point now shows the other half: the flip mirrors the picture in place and doesn't
    // move it.
    EXPECT_TRUE(sameColour(at(flipped, 110, 110), kGreen));

    s->setFlippedX(false);
    s->setColor(Color3B{0, 0, 255});  // blue tint of red is black
    s->setOpacity(128);
    Image tinted = drawFrame(s);
    EXPECT_TRUE(sameColour(at(tinted, 110, 110), Color4B(0, 0, 0, 255)));
    // Green has no blue part either, so the tint multiplies both halves to black.
    EXPECT_TRUE(sameColour(at(tinted, 150, 110), Color4B(0, 0, 0, 255)));
    s->setColor(Color3B::WHITE);
    Image faded = drawFrame(s);
    // The opacity of 128 still holds after the tint is gone: 255 x 128 / 255 gives red 128 over
    // the black ground.
    EXPECT_TRUE(sameColour(at(faded, 110, 110), Color4B(128, 0, 0, 255), 10));
}

TEST_F(RenderTest, OpacityCascadesFromParents) {
    writeSolidPng("w.png", 20, 20, Color4B(255, 255, 255, 255));
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    // The child keeps its own full opacity, so only the parent's 0 can hide it.
    parent->setOpacity(0);
    Sprite* s = Sprite::create("w.png");
    s->setPosition(50, 50);
    parent->addChild(s);
    Image img = drawFrame(parent);
    EXPECT_TRUE(sameColour(at(img, 50, 50), Color4B(0, 0, 0, 255)));
}

TEST_F(RenderTest, RotationsUseCopiesAndThreeAxisRotationsUseGeometry) {
    writeTwoColourAtlas(*this, "ui/pair.plist");
    Sprite* s = Sprite::create("ui/pair.png");
    s->setPosition(320, 480);
    s->setRotation(90);  // clockwise: the red left half ends up on top
    Image img = drawFrame(s);
    // Turned by 90 degrees, the picture is 32 wide and 64 high, so 20 above and below the centre
    // fall well within its two halves.
    EXPECT_TRUE(sameColour(at(img, 320, 480 + 20), kRed));
    EXPECT_TRUE(sameColour(at(img, 320, 480 - 20), kGreen));
    // A quarter turn of the whole picture must still take a single draw call.
    EXPECT_EQ(renderer_->drawCallCount(), 1);

    // Tilted 60 degrees about y: narrower, still both halves, drawn as triangles.
    s->setRotation3D(Vec3(0, 60, 0));
    Image tilted = drawFrame(s);
    // cos 60 is 0.5, so the half width shrinks from 32 to about 16. Points 8 from the centre stay
    // inside, while 28, inside the unturned picture, is now background.
    EXPECT_TRUE(sameColour(at(tilted, 320 - 8, 480), kRed));
    EXPECT_TRUE(sameColour(at(tilted, 320 + 8, 480), kGreen));
    EXPECT_TRUE(sameColour(at(tilted, 320 + 28, 480), Color4B(0, 0, 0, 255)));
}

// A picture with clear margins, an opaque middle, translucent rings and clear holes.
Image cutPicture() {
    Image img(96, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 96; ++x) {
            // d is 0 at the centre and 1 on an ellipse with radii 38 and 30. That leaves columns 0
            // to 9 and 86 to 95, and rows 0 to 9 and 70 to 79, fully clear.
            const float dx = (x - 47.5f) / 38, dy = (y - 39.5f) / 30, d = dx * dx + dy * dy;
            uint8_t* p = img.pixel(x, y);
            // The colours wrap at 256, so neighbouring pixels differ and a copy that is off by one
            // pixel changes bytes.
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 7), p[2] = uint8_t((x ^ y) * 3);
            // Opaque up to d 0.5, then falling evenly to 0 at d 1; d 0.75 gives 255 x 0.25 x 2,
            // cut to 127.
            p[3] = d > 1 ? 0 : d < 0.5f ? 255 : uint8_t(255 * (1 - d) * 2);
            // Clears every 29th pixel of a row, three columns further left on each row down, which
            // breaks up the opaque runs.
            if ((x + 3 * y) % 29 == 0) p[3] = 0;
            // A translucent line through the opaque middle, rows 31 to 49. It comes after the
            // holes, so it also overrides any hole in that column.
            if (x == 47 && y > 30 && y < 50) p[3] = 128;
        }
    return img;
}

// Copies cut by their pixels (clear parts left out, opaque ones copied unblended) give the
// very bytes SDL gives for the whole copy, wherever they land and however they blend.
TEST_F(RenderTest, CutCopiesGiveTheBytesOfWholeCopies) {
    // The ground varies from pixel to pixel too, so blending over the wrong pixel can't go
    // unnoticed.
    Image ground(640, 960);
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t* p = ground.pixel(x, y);
            p[0] = uint8_t(x * 3 + y), p[1] = uint8_t(y * 5), p[2] = uint8_t(x * y), p[3] = 255;
        }
    const Image picture = cutPicture();
    writePng("ground.png", ground);
    writePng("cut.png", picture);
    // The cases cover whole and fractional positions, copies hanging over the top left and bottom
    // right edges, additive blending, and a texture made from an image in memory rather than a
    // file.
    const struct {
        float x, y;  // the copy's top left in output pixels
        BlendMode blend;
        bool fromFile;
    } cases[] = {
        {100, 200, BlendMode::Alpha, true},        {100.25f, 200.75f, BlendMode::Alpha, true},
        {-20.5f, -10.25f, BlendMode::Alpha, true}, {590.5f, 930.5f, BlendMode::Alpha, true},
        {33.5f, 400, BlendMode::Additive, true},   {-7.75f, 12.5f, BlendMode::Alpha, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " blend " << int(c.blend));
        Node* root = Node::create();
        Sprite* back = Sprite::create("ground.png");
        back->setPosition(320, 480);
        root->addChild(back);
        Sprite* s = c.fromFile ? Sprite::create("cut.png")
                               : Sprite::createWithTexture(Texture2D::createWithImage(cutPicture()));
        s->setBlendMode(c.blend);
        // Turns the top left corner in output pixels into the centre in design points, using half
        // of 96 x 80 and the upward y axis. For (100, 200) this gives (148, 720).
        s->setPosition(c.x + 48, 960 - c.y - 40);
        root->addChild(s);
        Image ours = drawFrame(root);
        // The ground and an uncut copy would make two calls, so more than two shows that the cut
        // path was taken. Without this check the byte comparison could pass without testing it.
        EXPECT_GT(renderer_->drawCallCount(), 2) << "the copy was cut";

        // The reference frame is drawn with plain SDL calls on a software renderer, one whole copy
        // per picture.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        auto upload = [&](const Image& img) {
            SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               img.width(), img.height());
            std::vector<uint32_t> argb(size_t(img.width()) * img.height());
            // Image data is RGBA in byte order, while the reference textures are packed ARGB, so
            // the pixels are converted before the upload.
            SDL_ConvertPixels(img.width(), img.height(), SDL_PIXELFORMAT_RGBA32, img.data(), img.width() * 4,
                              SDL_PIXELFORMAT_ARGB8888, argb.data(), img.width() * 4);
            SDL_UpdateTexture(t, nullptr, argb.data(), img.width() * 4);
            return t;
        };
        SDL_Texture* g = upload(ground);
        SDL_Texture* t = upload(picture);
        // The ground is opaque and fills the output, so it is copied unblended and needs no clear
        // before it.
        SDL_SetTextureBlendMode(g, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, g, nullptr, nullptr);
        SDL_SetTextureBlendMode(t, c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        const SDL_FRect dst{c.x, c.y, 96, 80};
        SDL_RenderCopyF(r, t, nullptr, &dst);
        Image whole(640, 960);
        // Read back as RGBA32, the layout Image uses, so that the two frames can be compared byte
        // by byte.
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, whole.data(), 640 * 4);
        // Destroying the renderer frees its textures as well. The surface it drew on is still the
        // caller's, and must outlive it.
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
        int differing = 0;
        // Counting the differences gives one number on failure instead of a dump of 2,457,600
        // bytes.
        for (size_t i = 0; i < size_t(640) * 960 * 4; ++i) differing += ours.data()[i] != whole.data()[i];
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(RenderTest, BackFaceCullingHidesSpritesTurnedAway) {
    writeSolidPng("w.png", 40, 40, Color4B(255, 255, 255, 255));
    Sprite* s = Sprite::create("w.png");
    s->setPosition(320, 480);
    // A turn of 150 degrees about x or y is past edge-on and shows the back, while 30 degrees
    // still shows the front. The case without culling proves that the back would be drawn, so its
    // absence elsewhere is due to culling alone.
    const struct {
        Vec3 rotation;
        bool culling;
        bool visible;
    } cases[] = {
        {{0, 0, 0}, true, true},    {{0, 150, 0}, true, false}, {{0, 150, 0}, false, true},
        {{150, 0, 0}, true, false}, {{0, 30, 0}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation.x << "," << c.rotation.y << " culling " << c.culling);
        s->setRotation3D(c.rotation);
        Image img = drawFrame(s, c.culling);
        // The sprite turns about its centre, so that point stays covered at each of these angles
        // unless the sprite is culled.
        EXPECT_EQ(sameColour(at(img, 320, 480), Color4B(255, 255, 255, 255)), c.visible);
    }
}

TEST_F(RenderTest, GeometryOfOneTextureIsBatchedIntoOneCall) {
    writeSolidPng("w.png", 8, 8, Color4B(255, 255, 255, 255));
    writeSolidPng("v.png", 8, 8, Color4B(255, 255, 255, 255));
    Node* root = Node::create();
    // All sprites with one texture come before those with the other, so the texture changes once
    // and two batches are enough. Alternating the textures would break up the runs.
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::create(i < 10 ? "w.png" : "v.png");
        s->setPosition(float(20 + i * 20), 300);
        // The tilt about x makes the sprites go out as triangles, which is the path that batches.
        s->setRotation3D(Vec3(20, 0, 0));
        root->addChild(s);
    }
    drawFrame(root);
    EXPECT_EQ(renderer_->drawCallCount(), 2);
}

TEST_F(RenderTest, ShowAllLetterboxingMapsTheDesignAreaAndLeavesBlackBars) {
    auto r = SdlRenderer::createOffscreen(800, 800);
    ASSERT_NE(r, nullptr);
    // 640 x 960 shown at 800 px high: scale 5/6, 533 px wide, centred.
    const float scale = 800.f / 960.f;
    // 640 x 5/6 is about 533.3, which leaves bars of about 133.3 pixels on each side.
    const float width = 640 * scale;
    const Rect viewport((800 - width) / 2, 0, width, 800);
    LayerColor* bg = LayerColor::create(Color4B(0, 0, 255, 255), 640, 960);
    r->beginFrame(viewport, scale, Size(640, 960), Color4B(0, 0, 0, 255));
    bg->visit(*r, Mat4::identity(), 0);
    // Drawing outside the design area must not spill into the bars.
    LayerColor* spill = LayerColor::create(Color4B(255, 0, 0, 255), 2000, 100);
    // The strip runs from x -700 to 1300 in design points, past both sides of the 640 wide area.
    // Its height of 100 becomes about 83 output pixels, so it fills the rows from about 717 down.
    spill->setPosition(-700, 0);
    spill->visit(*r, Mat4::identity(), 0);
    r->endFrame();
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    // Reads raw output pixels, since at assumes a 960 high frame at scale 1.
    auto px = [&](int x, int y) {
        const uint8_t* p = img.pixel(x, y);
        return Color4B(p[0], p[1], p[2], 255);
    };
    EXPECT_TRUE(sameColour(px(400, 400), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(sameColour(px(50, 400), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(sameColour(px(750, 400), Color4B(0, 0, 0, 255)));
    // Row 790 is level with the strip, so this point would be red if it had spilled into the bar.
    // The check after it shows that the strip really was drawn inside the area.
    EXPECT_TRUE(sameColour(px(50, 790), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(sameColour(px(400, 790), Color4B(255, 0, 0, 255)));
}

TEST_F(RenderTest, DegenerateOutputsDrawNothingWithoutFailing) {
    writeSolidPng("w.png", 20, 20, kRed);
    Sprite* s = Sprite::create("w.png");
    s->setPosition(10, 10);
    // A zero scale flattens the sprite to nothing and leaves a transform that can't be inverted.
    s->setScale(0);
    for (Size out : {Size(0, 0), Size(1, 1)}) {
        auto r = SdlRenderer::createOffscreen(int(out.width), int(out.height));
        // Even a 0 x 0 output has to give a renderer that accepts frames.
        ASSERT_NE(r, nullptr);
        for (Rect viewport : {Rect(0, 0, 0, 0), Rect(0, 0, 1, 1)}) {
            // The empty viewport makes the scale 0, and the one pixel viewport makes it 1/640.
            r->beginFrame(viewport, viewport.size.width / 640, Size(640, 960), Color4B(0, 0, 0, 255));
            s->visit(*r, Mat4::identity(), 0);
            r->beginClip(true, 0);  // left open on purpose: endFrame closes it
            r->endFrame();
        }
    }
}

TEST_F(RenderTest, FramesWriteToPng) {
    LayerColor* bg = LayerColor::create(Color4B(10, 200, 30, 255), 640, 960);
    Image img = drawFrame(bg);
    const std::string path = (root_ / "shot.png").string();
    ASSERT_TRUE(img.savePng(path));
    Image back;
    ASSERT_TRUE(back.decode(FileUtils::getInstance()->getDataFromFile(path)));
    EXPECT_EQ(back.width(), 640);
    // PNG is lossless, so a tolerance of 1 is enough here.
    EXPECT_TRUE(sameColour(at(back, 5, 5), Color4B(10, 200, 30, 255), 1));
}

TEST_F(RenderTest, SizesAreKnownWithoutAnyRenderer) {
    writeSolidPng("w.png", 12, 7, kRed);
    // This renderer records quads instead of drawing them, so the checks below show that layout
    // and visiting need no output at all.
    NullRenderer null;
    Sprite* s = Sprite::create("w.png");
    EXPECT_EQ(s->getContentSize(), Size(12, 7));
    s->visit(null, Mat4::identity(), 0);
    EXPECT_EQ(null.counts().quads, 1);
    // The recorded quad has the picture's own size, before any transform.
    EXPECT_EQ(null.quads()[0].local.size, Size(12, 7));
}

}  // namespace
}  // namespace sky::test
