#include <rapidjson/document.h>

#include "RenderTestSupport.h"

namespace sky::test {
namespace {

class ArmatureTest : public RenderTest {
public:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolidPng("Item/fx/a0.png", 20, 20, Color4B(255, 0, 0, 255));
        writeSolidPng("Item/fx/a1.png", 40, 10, Color4B(0, 255, 0, 255));
        writeSolidPng("Item/fx/a2.png", 10, 30, Color4B(0, 0, 255, 255));
        writeFile("Item/30031.ExportJson", R"({"format": "skyrend-armature", "version": 1, "name": "30031",
          "movements": [
            {"name": "30031", "loop": false, "blend": 0.0, "frames": [
              {"image": "Item/fx/a0.png", "duration": 0.1},
              {"image": "Item/fx/a1.png", "duration": 0.1, "x": 5, "opacity": 128},
              {"image": "Item/fx/a2.png", "duration": 0.1}]},
            {"name": "spin", "loop": true, "blend": 0.2, "frames": [
              {"image": "Item/fx/a0.png", "duration": 0.05, "scale": 2.0, "rotation": 90},
              {"image": "Item/fx/a1.png", "duration": 0.05}]}]})");
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Item/30031.ExportJson"));
    }

    // Advances the armature's own clock as the scheduler would.
    static void advance(Armature* a, float seconds, float step = 1.f / 60) {
        for (float t = 0; t < seconds - 1e-6f; t += step) a->update(step);
    }
};

TEST_F(ArmatureTest, RegistersByBaseNameIgnoresRepeatsAndSizesToTheLargestFrame) {
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Item/30031.ExportJson"));
    Armature* a = Armature::create("30031");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 2);
    EXPECT_EQ(a->getContentSize(), Size(40, 30));
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(ArmatureTest, AMovementThatDoesNotLoopStaysOnItsLastFrame) {
    Armature* a = Armature::create("30031");
    ArmatureAnimation* anim = a->getAnimation();
    anim->play("30031");
    const struct {
        float after;
        int frame;
    } steps[] = {{0.05f, 0}, {0.1f, 1}, {0.1f, 2}, {1.0f, 2}};
    for (const auto& s : steps) {
        advance(a, s.after);
        EXPECT_EQ(anim->getCurrentFrameIndex(), s.frame);
    }
    EXPECT_TRUE(anim->isComplete());
    EXPECT_EQ(*anim->pose().image, "Item/fx/a2.png");
}

TEST_F(ArmatureTest, LoopingWrapsAndTheLoopArgumentOverridesTheExport) {
    Armature* a = Armature::create("30031");
    ArmatureAnimation* anim = a->getAnimation();
    anim->playWithIndex(1, 0);  // no blend
    EXPECT_EQ(anim->getCurrentMovementID(), "spin");
    advance(a, 0.125f);  // 2.5 frames in: back on frame 0
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    EXPECT_FALSE(anim->isComplete());

    anim->play("spin", 0, 0);  // forced once
    advance(a, 1.0f);
    EXPECT_TRUE(anim->isComplete());
    EXPECT_EQ(anim->getCurrentFrameIndex(), 1);

    anim->play("30031", 0, 1);  // forced to loop
    advance(a, 0.35f);
    EXPECT_FALSE(anim->isComplete());
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
}

// A movement's length is taken as it starts: the next movement must run on its own length.
TEST_F(ArmatureTest, EachMovementRunsForItsOwnLength) {
    Armature* a = Armature::create("30031");
    ArmatureAnimation* anim = a->getAnimation();
    anim->play("spin", 0);  // 0.1 s
    advance(a, 0.05f);
    anim->play("30031", 0);  // 0.3 s, once
    advance(a, 0.15f);
    EXPECT_FALSE(anim->isComplete());
    EXPECT_EQ(anim->getCurrentFrameIndex(), 1);
    advance(a, 0.2f);
    EXPECT_TRUE(anim->isComplete());
}

TEST_F(ArmatureTest, TheExportBlendEasesFromThePreviousPose) {
    Armature* a = Armature::create("30031");
    ArmatureAnimation* anim = a->getAnimation();
    anim->play("30031");
    anim->play("spin");  // blend 0.2 s from scale 1 to the first frame's 2
    advance(a, 0.1f);
    EXPECT_NEAR(anim->pose().scale, 1.5f, 0.1f);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    advance(a, 0.12f);
    EXPECT_FLOAT_EQ(anim->pose().scale, 2.0f);
}

TEST_F(ArmatureTest, UnknownNamesAndBrokenExportsAreReportedAndSurvived) {
    Armature* ghost = Armature::create("nope");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(errorsMentioning("nope"), 1);
    ghost->getAnimation()->play("nope");
    ghost->getAnimation()->playWithIndex(0);
    ghost->update(0.1f);
    EXPECT_EQ(ghost->getContentSize(), Size(32, 32));

    Armature* a = Armature::create("30031");
    a->getAnimation()->play("missing-movement");
    EXPECT_EQ(errorsMentioning("missing-movement"), 1);
    a->getAnimation()->playWithIndex(7);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");

    const std::string deep = std::string(200000, '[');  // overflowed the reader's stack
    const struct {
        const char* name;
        const char* json;
    } broken[] = {
        {"garbage", "{not json"},
        {"deep", deep.c_str()},
        {"wrong-format", R"({"format": "other", "movements": []})"},
        {"no-movements", R"({"format": "skyrend-armature", "movements": []})"},
        {"no-frames", R"({"format": "skyrend-armature", "movements": [{"name": "m", "frames": []}]})"},
        {"zero-duration",
         R"({"format": "skyrend-armature", "movements": [{"name": "m", "frames": [{"image": "x.png", "duration": 0}]}]})"},
        {"no-image",
         R"({"format": "skyrend-armature", "movements": [{"name": "m", "frames": [{"duration": 0.1}]}]})"},
        {"text-scale",
         R"({"format": "skyrend-armature", "movements": [{"name": "m", "frames": [{"image": "x.png", "duration": 0.1, "scale": "big"}]}]})"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        std::string file = writeFile(std::string("Item/") + b.name + ".ExportJson", b.json);
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
        EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData(b.name), nullptr);
        EXPECT_EQ(errorsMentioning(file), 1);
    }
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Item/absent.ExportJson"));
}

TEST_F(ArmatureTest, FramesDrawCentredOnTheAnchorWithTheirOffsetAndOpacity) {
    Armature* a = Armature::create("30031");
    a->setPosition(320, 480);
    a->getAnimation()->play("30031");
    Image first = drawFrame(a);
    EXPECT_TRUE(sameColour(at(first, 320 + 9, 480 + 9), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(sameColour(at(first, 320 + 11, 480), Color4B(0, 0, 0, 255)));

    advance(a, 0.15f);  // frame 1: 40 x 10 green, 5 to the right, half opacity
    Image second = drawFrame(a);
    EXPECT_TRUE(sameColour(at(second, 320 + 24, 480), Color4B(0, 128, 0, 255), 10));
    EXPECT_TRUE(sameColour(at(second, 320 - 16, 480), Color4B(0, 0, 0, 255)));

    // Moved anchor (as the meteorite does): the frame centres on the new anchor point.
    a->setAnchorPoint(Vec2::ZERO);
    a->setContentSize(Size(100, 100));
    Image moved = drawFrame(a);
    EXPECT_TRUE(sameColour(at(moved, 320 + 24, 480), Color4B(0, 128, 0, 255), 10));
}

TEST_F(ArmatureTest, PictureFilesResolveOnceAndOtherPicturesAsEachArmatureIsMade) {
    writeFile("Item/mixed.ExportJson", R"({"format": "skyrend-armature", "movements": [
        {"name": "m", "frames": [{"image": "Item/fx/a0.png", "duration": 0.1},
                                 {"image": "late.png", "duration": 0.1}]}]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("Item/mixed.ExportJson"));
    const float checker = float(Texture2D::placeholder()->getPixelsWide());
    ASSERT_GT(checker, 20.f);

    // "late.png" is no file and no atlas frame yet: the placeholder, reported once.
    Armature* before = Armature::create("mixed");
    EXPECT_EQ(before->getContentSize(), Size(checker, checker));
    EXPECT_EQ(errorsMentioning("late.png"), 1);

    // An atlas frame by that name, added later, is what the next armature shows.
    Texture2D* strip = TextureCache::getInstance()->addImage("Item/fx/a1.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(strip, Rect(0, 0, 40, 10)),
                                                    "late.png");
    Armature* after = Armature::create("mixed");
    EXPECT_EQ(after->getContentSize(), Size(40, 20));
    EXPECT_EQ(before->getContentSize(), Size(checker, checker));
    after->setPosition(320, 480);
    after->getAnimation()->play("m");
    EXPECT_TRUE(sameColour(at(drawFrame(after), 320 + 9, 480 + 9), Color4B(255, 0, 0, 255)));

    // Once the resource root moves, the files are the new root's.
    const std::string other = (root_ / "other").string();
    std::filesystem::create_directories(other + "/Item/fx");
    EXPECT_TRUE(solidImage(60, 50, Color4B(0, 0, 255, 255)).savePng(other + "/Item/fx/a0.png"));
    FileUtils::getInstance()->setResourceRoot(other);
    Armature* moved = Armature::create("mixed");
    EXPECT_EQ(moved->getContentSize(), Size(60, 50));
    moved->setPosition(320, 480);
    moved->getAnimation()->play("m");
    EXPECT_TRUE(sameColour(at(drawFrame(moved), 320 + 25, 480 + 20), Color4B(0, 0, 255, 255)));
}

TEST_F(ArmatureTest, PlaysOnTheSchedulerOnceInTheScene) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Armature* a = Armature::create("30031");
    scene->addChild(a);
    a->getAnimation()->play("30031");
    for (int i = 0; i < 30; ++i) Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    rapidjson::Document doc;
    doc.CopyFrom(describeNode(*a, doc.GetAllocator()), doc.GetAllocator());
    EXPECT_STREQ(doc["movement"].GetString(), "30031");
}

}  // namespace
}  // namespace sky::test
