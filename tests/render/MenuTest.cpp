#include "RenderTestSupport.h"

namespace sky::test {
namespace {

class MenuTest : public RenderTest {
public:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolidPng("btn.png", 100, 40, Color4B(255, 0, 0, 255));
        writeSolidPng("btn_on.png", 100, 40, Color4B(0, 255, 0, 255));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }

    MenuItemImage* addItem(Node* parent, Vec2 pos, int* fired) {
        auto* item = MenuItemImage::create("btn.png", "btn_on.png", [fired](Ref*) { ++*fired; });
        item->setPosition(pos);
        Menu* menu = Menu::create({item});
        parent->addChild(menu, 1);
        return item;
    }

    void touch(TouchPhase phase, Vec2 p) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, p);
    }
    void tap(Vec2 p) {
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }

    Scene* scene = nullptr;
};

TEST_F(MenuTest, TapsFireOnReleaseInsideTheItemEdgesIncluded) {
    int fired = 0;
    addItem(scene, Vec2(320, 480), &fired);
    const struct {
        Vec2 at;
        int fires;
    } cases[] = {
        {{320, 480}, 1}, {{270, 460}, 1}, {{370, 500}, 1}, {{269, 480}, 0}, {{320, 501}, 0}, {{0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        fired = 0;
        tap(c.at);
        EXPECT_EQ(fired, c.fires);
    }
}

TEST_F(MenuTest, PressedImageShowsWhileHeldAndMovingOffUnselects) {
    int fired = 0;
    MenuItemImage* item = addItem(scene, Vec2(320, 480), &fired);
    touch(TouchPhase::Began, {320, 480});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touch(TouchPhase::Moved, {600, 900});
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    touch(TouchPhase::Ended, {600, 900});
    EXPECT_EQ(fired, 0);

    // Moving back on before the release still counts.
    touch(TouchPhase::Began, {320, 480});
    touch(TouchPhase::Moved, {600, 900});
    touch(TouchPhase::Moved, {330, 470});
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Ended, {330, 470});
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, DisabledOrHiddenItemsNeverFire) {
    int fired = 0;
    MenuItemImage* item = addItem(scene, Vec2(320, 480), &fired);
    item->setEnabled(false);
    tap({320, 480});
    item->setEnabled(true);
    item->setVisible(false);
    tap({320, 480});
    item->setVisible(true);
    item->getParent()->setVisible(false);
    tap({320, 480});
    EXPECT_EQ(fired, 0);

    // Disabled while held: the release does nothing.
    item->getParent()->setVisible(true);
    touch(TouchPhase::Began, {320, 480});
    item->setEnabled(false);
    touch(TouchPhase::Ended, {320, 480});
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, TheMenuTakesTouchesBeforeTheNodesBeneathIt) {
    int fired = 0, below = 0;
    Node* under = Node::create();
    scene->addChild(under, 0);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&below](Touch*, Event*) {
        ++below;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, under);
    addItem(scene, Vec2(320, 480), &fired);
    tap({320, 480});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(below, 0);
    tap({20, 20});  // off every item: passes through
    EXPECT_EQ(below, 1);
}

TEST_F(MenuTest, HitTestsFollowTheItemTransform) {
    int fired = 0;
    Node* panel = Node::create();
    panel->setPosition(100, 200);
    panel->setScale(2);
    scene->addChild(panel);
    MenuItemImage* item = addItem(panel, Vec2(50, 50), &fired);
    item->setRotation(90);  // 100 x 40 turned upright: 80 wide, 200 high on screen
    tap({200 + 35, 300});
    EXPECT_EQ(fired, 1);
    tap({200 + 50, 300});
    EXPECT_EQ(fired, 1);
    tap({200, 300 + 95});
    EXPECT_EQ(fired, 2);
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnPanel) {
    Node* panel = Node::create();
    scene->addChild(panel);
    int fired = 0;
    auto* item = MenuItemImage::create("btn.png", "btn_on.png", [&](Ref* sender) {
        ++fired;
        panel->removeFromParent();
        static_cast<Node*>(sender)->setScale(1.1f);  // still alive here
    });
    item->setPosition(320, 480);
    panel->addChild(Menu::create({item}));
    tap({320, 480});
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap({320, 480});
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, MenuItemSpriteWorksFromFramesAndSwapsItsImages) {
    int fired = 0;
    auto* normal = Sprite::create("btn.png");
    auto* pressed = Sprite::create("btn_on.png");
    auto* item = MenuItemSprite::create(normal, pressed, [&](Ref*) { ++fired; });
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    item->setPosition(100, 100);
    scene->addChild(Menu::create({item}));
    touch(TouchPhase::Began, {100, 100});
    Image held = drawFrame(scene);
    EXPECT_TRUE(sameColour(at(held, 100, 100), Color4B(0, 255, 0, 255)));
    touch(TouchPhase::Ended, {100, 100});
    Image released = drawFrame(scene);
    EXPECT_TRUE(sameColour(at(released, 100, 100), Color4B(255, 0, 0, 255)));
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, OnePictureInBothSlotsSurvivesReplacingEither) {
    auto* box = Sprite::create("btn.png");
    auto* item = MenuItemSprite::create(box, box, [](Ref*) {});
    item->setPosition(100, 100);
    scene->addChild(Menu::create({item}));
    EXPECT_EQ(item->getChildrenCount(), 1u);
    AutoreleasePool::getInstance().clear();  // the item's child list holds the only reference now
    item->setNormalImage(Sprite::create("btn_on.png"));
    touch(TouchPhase::Began, {100, 100});
    Image held = drawFrame(scene);  // the pressed slot still shows the shared picture
    EXPECT_TRUE(sameColour(at(held, 100, 100), Color4B(255, 0, 0, 255)));
    touch(TouchPhase::Ended, {100, 100});
    Image released = drawFrame(scene);
    EXPECT_TRUE(sameColour(at(released, 100, 100), Color4B(0, 255, 0, 255)));
}

}  // namespace
}  // namespace sky::test
