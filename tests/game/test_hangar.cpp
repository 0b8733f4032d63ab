/*
 * Opens the plane chooser on a host node and checks that marker, saved plane and bullet level
 * agree. A tap on a slot saves at once, so confirming only has to switch back to the menu buttons.
 * Results are read after a reload of the profile, which tells a real save from a change in memory.
 * Several tests open the panel repeatedly and remove it in between, so that the old one does not
 * take the touches.
 */
#include "test_shop_fixture.h"

#include "ChooseLayer.h"
#include "MainLayer.h"
#include "engine/render/Label.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

class HangarTest : public PanelTest {
protected:
    ChooseLayer* openHangar() {
        ChooseLayer* hangar = ChooseLayer::create();
        EXPECT_NE(hangar, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so null is checked
        // here and each caller asserts on the result.
        if (hangar) host_->addChild(hangar, 20);
        step(1);
        return hangar;
    }

    static float markerY(ChooseLayer* hangar) { return hangar->getMarker()->getPositionY(); }

    // Reloads the profile before reading, so a choice that was never saved does not show up. The
    // default of -1 marks a missing key.
    int storedPlane() {
        reloadProfile();
        return sky::KeyValueStore::getInstance()->getIntegerForKey("m_PlayerPlaneIndex", -1);
    }
};

TEST_F(HangarTest, TheMarkerStartsOnTheSavedPlane) {
    for (int saved : {0, 1, 2, 7}) {
        SCOPED_TRACE(saved);
        data_->m_PlayerPlaneIndex = saved;
        ChooseLayer* hangar = openHangar();
        ASSERT_NE(hangar, nullptr);
        const int shown = saved > 2 ? 0 : saved;  // an index out of range reads as plane 0
        EXPECT_FLOAT_EQ(markerY(hangar), ChooseLayer::slotY(shown));
        EXPECT_FLOAT_EQ(hangar->getMarker()->getPositionX(), 130.0f);
        hangar->removeFromParent();
    }
}

TEST_F(HangarTest, EachSlotShowsItsPlaneAndText) {
    ChooseLayer* hangar = openHangar();
    ASSERT_NE(hangar, nullptr);
    EXPECT_FLOAT_EQ(ChooseLayer::slotY(0), 695.0f);
    EXPECT_FLOAT_EQ(ChooseLayer::slotY(2), 275.0f);
    std::vector<std::string> texts;
    for (sky::Label* label : findAll<sky::Label>(hangar)) texts.push_back(label->getString());
    // Comparing the whole list fixes the number of labels and their order as well as the words.
    EXPECT_EQ(texts, (std::vector<std::string>{"text 11", "text 12", "text 13"}));
    for (int i = 0; i < 3; ++i) {
        sky::Sprite* plane = hangar->getPlane(i);
        ASSERT_NE(plane, nullptr);
        // Slots count from 0 but picture names from 1: slot 0 shows role/10011.png.
        EXPECT_EQ(plane->getTexture()->getPath(), "role/1001" + std::to_string(i + 1) + ".png");
        EXPECT_FLOAT_EQ(plane->getRotation(), -30.0f);
    }
    EXPECT_FLOAT_EQ(hangar->getPlane(2)->getPositionY(), ChooseLayer::slotY(2) + 10.0f);
    EXPECT_FLOAT_EQ(hangar->getPlane(1)->getScale(), 1.1f);
}

// A tap saves at once, and the choice moves the bullet level in use to the new plane's cap.
TEST_F(HangarTest, TappingASlotSavesThePlaneAndItsBulletCap) {
    data_->m_BulletLv = 25;
    data_->SaveData();
    // The saved level is 25. Plane 0 caps the level in use at 19, while planes 1 and 2 let 25
    // through. Slot 0 comes twice to show that tapping the plane already chosen changes nothing.
    const std::pair<int, int> cases[] = {{1, 25}, {0, 19}, {0, 19}, {2, 25}};
    for (auto [slot, levelInUse] : cases) {
        SCOPED_TRACE(slot);
        ChooseLayer* hangar = openHangar();
        ASSERT_NE(hangar, nullptr);
        tap(hangar->getSlotItem(slot)->convertToWorldSpaceAR(sky::Vec2::ZERO));
        EXPECT_EQ(data_->m_PlayerPlaneIndex, slot);
        EXPECT_FLOAT_EQ(markerY(hangar), ChooseLayer::slotY(slot));
        EXPECT_EQ(data_->GetPlayerBulletLv(), levelInUse);
        hangar->removeFromParent();
        // Read after the panel is gone and without a confirm, so the tap alone must have saved the
        // slot.
        EXPECT_EQ(storedPlane(), slot);
        EXPECT_EQ(data_->m_BulletLv, 25);  // the cap limits the level in use, not the saved one
    }
}

TEST_F(HangarTest, ConfirmKeepsTheLastTapAndSwitchesBackOnce) {
    ChooseLayer* hangar = openHangar();
    ASSERT_NE(hangar, nullptr);
    tap(hangar->getSlotItem(2)->convertToWorldSpaceAR(sky::Vec2::ZERO));
    tap(hangar->getSlotItem(1)->convertToWorldSpaceAR(sky::Vec2::ZERO));
    // Worked out once, before the first press, so that both presses land on the same point even if
    // the panel changes in between.
    const sky::Vec2 confirm = hangar->getConfirmItem()->convertToWorldSpaceAR(sky::Vec2::ZERO);
    tap(confirm);
    step(3);
    tap(confirm);  // a second press while the first animates
    stepSeconds(0.5f);

    EXPECT_TRUE(childrenOf<ChooseLayer>(host_).empty());
    auto buttons = childrenOf<MainLayer>(host_);
    // If the second press counted too, there would be two button layers.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getLocalZOrder(), 20);
    EXPECT_EQ(storedPlane(), 1);
}

TEST_F(HangarTest, TouchesOnEmptySpaceStopAtTheHangar) {
    int below = 0;
    sky::Layer* under = sky::Layer::create();
    host_->addChild(under, 1);
    auto* listener = sky::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so this listener would count any touch that the hangar let
    // through.
    listener->onTouchBegan = [&below](sky::Touch*, sky::Event*) {
        ++below;
        return true;
    };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               under);
    // Plane 2 instead of the fallback 0, so that a stray touch that reset the choice would be
    // noticed.
    data_->m_PlayerPlaneIndex = 2;
    ChooseLayer* hangar = openHangar();
    ASSERT_NE(hangar, nullptr);

    tap(sky::Vec2{600.0f, 900.0f});
    tap(sky::Vec2{20.0f, 20.0f});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(data_->m_PlayerPlaneIndex, 2);
    EXPECT_FLOAT_EQ(markerY(hangar), ChooseLayer::slotY(2));
    EXPECT_FALSE(childrenOf<ChooseLayer>(host_).empty());

    hangar->removeFromParent();
    // With the hangar removed the same point reaches the lower listener, which proves that the
    // zero above came from the hangar.
    tap(sky::Vec2{20.0f, 20.0f});
    EXPECT_EQ(below, 1);  // the listener below was live all along
}

}  // namespace
