/*
 * Checks how the zoom flip transition and frame animation unfold over time. One test asks the
 * transition for its poses at given progress values; the others run a scene on the Director and
 * step mainLoop by a fixed 1/60 s, so the outcome depends on the number of steps and not on the
 * clock. Drawn frames are taken between steps from whatever scene the Director is running, while
 * the animation is followed through the sprite's size alone.
 */
#include "RenderTestSupport.h"

namespace sky::test {
namespace {

TEST_F(RenderTest, ZoomFlipTurnsTheOldSceneAwayThenTheNewOneIn) {
    // The old scene turns from 0 towards 90 degrees in the first half and the new one from -90 to
    // 0 in the second, with one visible at a time. A quarter of the way in, the old scene stands
    // at 45 degrees and 0.75 size.
    const struct {
        float progress;
        bool outVisible, inVisible;
        float outAngle, inAngle, scale;
    } cases[] = {
        {0.0f, true, false, 0, -90, 1.0f},
        {0.25f, true, false, 45, -90, 0.75f},
        {0.75f, false, true, 90, -45, 0.75f},
        {1.0f, false, true, 90, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        auto out = TransitionZoomFlip::outPose(c.progress);
        auto in = TransitionZoomFlip::inPose(c.progress);
        EXPECT_EQ(out.visible, c.outVisible);
        EXPECT_EQ(in.visible, c.inVisible);
        EXPECT_FLOAT_EQ(out.angleY, c.outAngle);
        EXPECT_FLOAT_EQ(in.angleY, c.inAngle);
        // Only the visible scene's scale is compared.
        EXPECT_FLOAT_EQ((c.outVisible ? out : in).scale, c.scale);
    }
}

TEST_F(RenderTest, ZoomFlipDrawsInPerspectiveAndEndsOnTheNewScene) {
    Director* d = Director::getInstance();
    Scene* first = Scene::create();
    first->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    d->runWithScene(first);
    Scene* second = Scene::create();
    second->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    d->replaceScene(TransitionZoomFlip::create(1.0f, second));

    for (int i = 0; i < 16; ++i) d->mainLoop(1.f / 60);  // about a quarter through
    ASSERT_NE(dynamic_cast<TransitionZoomFlip*>(d->getRunningScene()), nullptr);
    Image quarter = drawFrame(d->getRunningScene(), true);
    // Near a quarter, the width is about 640 x 0.75 x cos 45 = 339 and the height 720, so the
    // centre is still red while points 20 from the left and bottom edges are bare.
    EXPECT_TRUE(sameColour(at(quarter, 320, 480), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColour(at(quarter, 20, 480), Color4B(0, 0, 0, 255)));  // shrunk and turned
    EXPECT_TRUE(sameColour(at(quarter, 320, 20), Color4B(0, 0, 0, 255)));

    // With these, 96 steps make 1.6 s, well past the 1 s transition, so the Director must have
    // moved on to the new scene itself.
    for (int i = 0; i < 80; ++i) d->mainLoop(1.f / 60);
    EXPECT_EQ(d->getRunningScene(), second);
    Image end = drawFrame(d->getRunningScene(), true);
    // Opposite corners show that the new scene ends at full size and unturned.
    EXPECT_TRUE(sameColour(at(end, 20, 20), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(sameColour(at(end, 620, 940), Color4B(0, 0, 255, 255)));
}

TEST_F(RenderTest, AnimateShowsEachFrameAndRestoresTheOriginalWhenAsked) {
    // Each picture has its own width, 10, 11 or 12 against 50 for the still one, so the sprite's
    // width tells which is showing.
    for (int i = 0; i < 3; ++i)
        writeSolidPng("f" + std::to_string(i) + ".png", 10 + i, 10, Color4B(255, 255, 255, 255));
    writeSolidPng("still.png", 50, 50, Color4B(255, 255, 255, 255));
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        Sprite* s = Sprite::create("still.png");
        scene->addChild(s);
        Animation* anim = Animation::create();
        for (int i = 0; i < 3; ++i) anim->addSpriteFrameWithFile("f" + std::to_string(i) + ".png");
        anim->setDelayPerUnit(0.1f);
        anim->setRestoreOriginalFrame(restore);
        EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);
        s->runAction(Animate::create(anim));
        std::vector<float> widths;
        // 24 steps are 0.4 s, enough to pass the 0.3 s animation and see what stays afterwards.
        for (int i = 0; i < 24; ++i) {
            Director::getInstance()->mainLoop(1.f / 60);
            // Only changes are recorded, so the list gives the order of the pictures however many
            // steps each one lasts.
            if (widths.empty() || widths.back() != s->getContentSize().width)
                widths.push_back(s->getContentSize().width);
        }
        std::vector<float> expected = {10, 11, 12};
        // Without restoring, the sprite stays on the last frame, 12 wide, and the list ends there.
        if (restore) expected.push_back(50);
        EXPECT_EQ(widths, expected);
    }

    Animation* anim = Animation::create();
    for (int i = 0; i < 3; ++i) anim->addSpriteFrameWithFile("f" + std::to_string(i) + ".png");
    anim->setDelayPerUnit(0.1f);
    Sprite* back = Sprite::create("still.png");
    scene->addChild(back);
    back->runAction(Animate::create(anim)->reverse());
    Director::getInstance()->mainLoop(1.f / 60);
    // Reversed, the animation starts with the last picture, already showing after one step.
    EXPECT_EQ(back->getContentSize().width, 12);
}

}  // namespace
}  // namespace sky::test
