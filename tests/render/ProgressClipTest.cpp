/*
 * Checks that progress bars and clipping nodes show just the part of their content they should.
 * Most tests build a small node tree, render it with drawFrame and sample the image at points
 * given in node coordinates, chosen close to the expected edges. The bar's arithmetic is also
 * checked without drawing, through visibleFraction. One test compares whole images instead, to
 * show that a renderer used for many frames draws like a new one.
 */
#include "RenderTestSupport.h"

namespace sky::test {
namespace {

// Also the colour found where nothing was drawn, so a black sample means clipped or empty.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

TEST_F(RenderTest, BarFractionsFollowMidpointRateAndClampedPercentage) {
    writeSolidPng("bar.png", 100, 10, kWhite);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    // Along an axis with rate 1 the size is percent / 100 and the origin is midpoint * (1 - size):
    // midpoint 1 at 30 % gives 0.7, midpoint 0.5 at 50 % gives 0.25. An axis with rate 0 stays
    // full. The last two rows clamp 150 to 100 and -5 to 0.
    const struct {
        Vec2 midpoint, rate;
        float percent;
        Rect expected;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, 30, {0, 0, 0.3f, 1}},        {{1, 0.5f}, {1, 0}, 30, {0.7f, 0, 0.3f, 1}},
        {{0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}}, {{0.5f, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},
        {{0, 0.5f}, {1, 0}, 150, {0, 0, 1, 1}},          {{0, 0.5f}, {1, 0}, -5, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        EXPECT_GE(bar->getPercentage(), 0);
        EXPECT_LE(bar->getPercentage(), 100);
        Rect f = bar->visibleFraction();
        EXPECT_NEAR(f.origin.x, c.expected.origin.x, 1e-5);
        EXPECT_NEAR(f.origin.y, c.expected.origin.y, 1e-5);
        EXPECT_NEAR(f.size.width, c.expected.size.width, 1e-5);
        EXPECT_NEAR(f.size.height, c.expected.size.height, 1e-5);
    }
}

TEST_F(RenderTest, BarDrawsTheLeftPartOfItsPictureAndProgressToMovesIt) {
    // Red left half, blue right half: at 30 % only red shows, at 80 % some blue too.
    Image img = solidImage(100, 10, Color4B(255, 0, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 50; x < 100; ++x) img.pixel(x, y)[0] = 0, img.pixel(x, y)[2] = 255;
    writePng("bar.png", img);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(30);
    bar->setPosition(320, 480);  // anchor in the middle: spans x 270..370
    // 30 % of 100 pixels ends at x 300. The sample at 302 would still be red in the full picture,
    // which turns blue at 320, so black there proves the cut.
    Image at30 = drawFrame(bar);
    EXPECT_TRUE(sameColour(at(at30, 272, 480), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColour(at(at30, 298, 480), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColour(at(at30, 302, 480), kBlack));

    // The action advances through the Director's loop, so the bar has to be in the running scene
    // first.
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(bar);
    bar->runAction(ProgressTo::create(1.0f, 80));
    // 70 steps of 1/60 s make about 1.17 s, past the end of the 1 s action, which must then rest
    // on exactly 80.
    for (int i = 0; i < 70; ++i) Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
    Image at80 = drawFrame(bar);
    // 80 % ends at x 350: 345 lies in the blue half and still shows, 352 is cut.
    EXPECT_TRUE(sameColour(at(at80, 345, 480), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(sameColour(at(at80, 352, 480), kBlack));
}

// The guide overlay: a dark veil everywhere except a rectangular hole.
ClippingNode* veilWithHole(Vec2 centre, float hw, float hh, bool inverted) {
    DrawNode* shape = DrawNode::create();
    // The corners lie around the shape's own origin, so setPosition alone puts the hole's middle
    // at `centre`; hw and hh are half its width and height.
    const Vec2 rect[4] = {{-hw, hh}, {-hw, -hh}, {hw, -hh}, {hw, hh}};
    shape->drawPolygon(rect, 4, Color4F(1, 0, 0, 1), 0, Color4F(1, 0, 0, 1));
    shape->setPosition(centre);
    ClippingNode* clip = ClippingNode::create(shape);
    clip->setInverted(inverted);
    clip->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    return clip;
}

TEST_F(RenderTest, InvertedClippingCutsAHoleAndPlainClippingShowsOnlyIt) {
    for (bool inverted : {true, false}) {
        SCOPED_TRACE(inverted);
        // The hole spans x 80 to 560 and y 220 to 280. The samples sit one or two pixels either
        // side of those edges, so a small shift or a wrong size fails.
        ClippingNode* clip = veilWithHole(Vec2(320, 250), 240, 30, inverted);
        Image img = drawFrame(clip);
        const Color4B inside = inverted ? kBlack : kWhite;
        const Color4B outside = inverted ? kWhite : kBlack;
        EXPECT_TRUE(sameColour(at(img, 320, 250), inside));
        EXPECT_TRUE(sameColour(at(img, 81, 221), inside));
        EXPECT_TRUE(sameColour(at(img, 558, 278), inside));
        EXPECT_TRUE(sameColour(at(img, 78, 250), outside));
        EXPECT_TRUE(sameColour(at(img, 320, 282), outside));
        EXPECT_TRUE(sameColour(at(img, 320, 218), outside));
        EXPECT_TRUE(sameColour(at(img, 10, 900), outside));
        // The red stencil itself is never seen.
        EXPECT_EQ(at(img, 320, 250).r, at(img, 320, 250).g);
    }
}

TEST_F(RenderTest, ClippingWithANonRectangularStencilUsesItsShape) {
    DrawNode* disc = DrawNode::create();
    disc->drawSolidCircle(Vec2(320, 480), 100, 0, 48, Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(disc);
    clip->setInverted(true);
    clip->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Image img = drawFrame(clip);
    EXPECT_TRUE(sameColour(at(img, 320, 480), kBlack));
    // The offset (60, 60) is about 85 from the centre, within the radius of 100; (85, 85) is about
    // 120 away, yet inside the 200 x 200 box. Clipping to the box would turn the second sample
    // black.
    EXPECT_TRUE(sameColour(at(img, 320 + 60, 480 + 60), kBlack));  // inside the disc
    EXPECT_TRUE(sameColour(at(img, 320 + 85, 480 + 85),
                           Color4B(0, 0, 255, 255)));  // in the bounding box, outside the disc
    EXPECT_TRUE(sameColour(at(img, 20, 20), Color4B(0, 0, 255, 255)));
}

// Shaped clips of different sizes, frame after frame and with frames of none between (which let
// the clipping's textures go), draw what each draws on a fresh renderer.
TEST_F(RenderTest, ShapedClipsDrawTheSameWhateverCameBefore) {
    auto scene = [](float radius) {
        DrawNode* disc = DrawNode::create();
        disc->drawSolidCircle(Vec2(300, 500), radius, 0, 48, Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(disc);
        clip->addChild(LayerColor::create(Color4B(40, 90, 200, 160)));
        return clip;
    };
    // A radius of 0 stands for a frame with an empty node and no clip. The order grows, shrinks
    // and pauses for one and then two frames, so a clip follows larger, smaller and absent ones.
    const float radii[] = {60, 200, 60, 0, 130, 0, 0, 200};
    std::vector<std::vector<uint8_t>> fresh;
    auto bytes = [](const Image& img) {
        return std::vector<uint8_t>(img.data(), img.data() + img.width() * img.height() * 4);
    };
    for (float r : radii) {
        // Dropping the renderer before each frame gives reference images that no earlier frame can
        // have influenced.
        renderer_.reset();
        fresh.push_back(bytes(drawFrame(r > 0 ? static_cast<Node*>(scene(r)) : Node::create())));
    }
    // Reset once here and not inside the loop: the second pass must carry one renderer through the
    // whole sequence.
    renderer_.reset();
    for (size_t i = 0; i < std::size(radii); ++i) {
        SCOPED_TRACE(i);
        Node* node = radii[i] > 0 ? static_cast<Node*>(scene(radii[i])) : Node::create();
        EXPECT_TRUE(bytes(drawFrame(node)) == fresh[i]);
    }
}

TEST_F(RenderTest, StencilPixelsAtOrBelowTheAlphaThresholdDoNotCount) {
    // The stencil counts only where its alpha is strictly greater than the threshold, so 1.0
    // against 1.0 cuts nothing. The clip is inverted, so a stencil that counts leaves a black hole
    // and one that does not leaves the white layer whole.
    const struct {
        float stencilAlpha, threshold;
        bool holeCut;
    } cases[] = {{1.0f, 0.0f, true}, {0.5f, 0.4f, true}, {0.3f, 0.4f, false}, {1.0f, 1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stencilAlpha << " vs " << c.threshold);
        DrawNode* shape = DrawNode::create();
        shape->drawSolidRect(Vec2(300, 460), Vec2(340, 500), Color4F(1, 1, 1, c.stencilAlpha));
        ClippingNode* clip = ClippingNode::create(shape);
        clip->setInverted(true);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
        Image img = drawFrame(clip);
        EXPECT_EQ(sameColour(at(img, 320, 480), kBlack), c.holeCut);
        EXPECT_TRUE(sameColour(at(img, 100, 100), kWhite));
    }
}

TEST_F(RenderTest, ContentDrawnAfterAClipIsUnaffected) {
    Node* root = Node::create();
    root->addChild(veilWithHole(Vec2(320, 480), 50, 50, true));
    // This square lies within the hole, x 270 to 370, where the veil's clip hides content. Were
    // the clip still active for later siblings, the green would vanish. The sample at 340 is
    // beside the square but still in the hole, so it stays black.
    LayerColor* after = LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
    after->setPosition(310, 470);
    root->addChild(after, 1);
    Image img = drawFrame(root);
    EXPECT_TRUE(sameColour(at(img, 320, 480), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(sameColour(at(img, 340, 480), kBlack));
}

}  // namespace
}  // namespace sky::test
