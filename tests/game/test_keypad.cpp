// Desktop keys and pad buttons reach the game the way the host hands them over (the frame
// driver's input), and act only as a finger could.

#include <cmath>

#include "FightLayer.h"
#include "FreeItemLayer.h"
#include "GameApplication.h"
#include "KeyPadControl.h"
#include "PauseLayer.h"
#include "RebornLayer.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/PadInput.h"
#include "test_powerups_fixture.h"

// Battle fixture whose HUD and key control are fed through FrameDriver::input, so a test covers
// the whole way from a host event to the plane or the item counts instead of calling the control
// directly.
class KeyPadTest : public PowerUpTest {
protected:
    using Type = sky::ReplayEvent::Type;

    void SetUp() override {
        PowerUpTest::SetUp();
        // The picture has to be on disk before FightLayer::create runs below, so the directory and
        // a blank 150 x 19 file are made in the test's own resource tree.
        std::filesystem::create_directories(res_ / "UI");
        ASSERT_TRUE(sky::Image(150, 19).savePng((res_ / "UI/shuzi1.png").string()));
        hud_ = FightLayer::create();
        ASSERT_NE(hud_, nullptr);
        scene_->addChild(hud_, 20, 998);
        Battle::current().setHud(hud_);
        control_ = KeyPadControl::create();
        scene_->addChild(control_);
        driver_ = std::make_unique<sky::FrameDriver>(options_, std::vector<sky::ReplayEvent>{});
    }

    // The stick, the HUD pointer and the director's pause live outside this fixture. They are put
    // back here, the HUD pointer before the base class takes the battle down, so the next test
    // does not start with a tilted stick, a stale HUD or a paused engine.
    void TearDown() override {
        sky::setPadStick(0.0f, 0.0f);
        Battle::current().setHud(nullptr);
        driver_.reset();
        sky::Director::getInstance()->resume();
        PowerUpTest::TearDown();
    }

    // The assertion sits in a void helper, so a refused event marks the test as failed but returns
    // from this function alone; the test body carries on.
    void send(Type type, int code = 0, float x = 0.0f, float y = 0.0f) {
        sky::ReplayEvent e;
        e.type = type;
        e.code = code;
        e.x = x;
        e.y = y;
        ASSERT_TRUE(driver_->input(e));
    }
    // Both events go in without a frame between them. What a test checks straight after a press
    // must therefore have been done by the event handling itself, not by a later update.
    void press(int code) {
        send(Type::KeyDown, code);
        send(Type::KeyUp, code);
    }
    bool pausePanelShown() const { return !findAll<PauseLayer>().empty(); }

    sky::RunOptions options_;
    std::unique_ptr<sky::FrameDriver> driver_;
    FightLayer* hud_ = nullptr;
    KeyPadControl* control_ = nullptr;
};

TEST_F(KeyPadTest, HeldKeysAndTheStickFlyThePlaneAsADragWithinTheField) {
    // One frame's travel at 60 frames a second. Two keys at right angles keep the same speed along
    // the slant, so each axis gets step / sqrt(2); six frames of up and left cover 6 * step along
    // the diagonal.
    const float step = KeyPadControl::kFlightSpeed / 60.0f;
    const float diagonal = step / std::sqrt(2.0f);
    struct Case {
        std::vector<int> keys;
        sky::Vec2 stick;
        int frames;
        sky::Vec2 moved;
    } cases[] = {
        {{sky::KeyCode::Right}, {}, 10, {10 * step, 0.0f}},
        {{'a'}, {}, 10, {-10 * step, 0.0f}},
        {{'w', sky::KeyCode::Left}, {}, 6, {-6 * diagonal, 6 * diagonal}},
        {{sky::KeyCode::Left, sky::KeyCode::Right}, {}, 10, {0.0f, 0.0f}},
        {{sky::KeyCode::PadDown}, {}, 6, {0.0f, -6 * step}},
        {{}, {0.5f, 0.0f}, 10, {5 * step, 0.0f}},
        // Far past the edge: the same clamp as a dragging finger.
        {{sky::KeyCode::Right, sky::KeyCode::Up}, {}, 120, {240.0f, 376.0f + 250.0f}},
    };
    // Each row starts at (0, -250), and moved is relative to that. The last row writes its y as
    // 376 + 250 because the check subtracts 250 again, leaving the edge itself: (240, 376).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, " << c.frames << " frames");
        player_->setPosition(sky::Vec2{0.0f, -250.0f});
        for (int key : c.keys) send(Type::KeyDown, key);
        // The stick is proportional where keys are not: half a tilt for 10 frames is expected to
        // move the plane 5 steps.
        if (c.stick.x != 0.0f || c.stick.y != 0.0f) send(Type::PadStick, 0, c.stick.x, c.stick.y);
        frames(c.frames);
        for (int key : c.keys) send(Type::KeyUp, key);
        // With the default coordinates this event centres the stick, which would otherwise keep
        // flying the plane through the check below and into the next row.
        send(Type::PadStick);
        const sky::Vec2 p = player_->getPosition();
        EXPECT_NEAR(p.x, c.moved.x, 0.05f);
        EXPECT_NEAR(p.y, -250.0f + c.moved.y, 0.05f);
        frames(2);
        // Compared exactly, unlike the distance above: two idle frames must not add even a
        // rounding error's worth of movement.
        EXPECT_EQ(player_->getPosition(), p) << "released keys stop the plane";
        EXPECT_FALSE(control_->isFlying());
    }
    // The plane banks into the turn as under a finger.
    send(Type::KeyDown, sky::KeyCode::Right);
    frames(3);
    EXPECT_GT(player_->getTargetAngle(), 0.0f);
    send(Type::KeyUp, sky::KeyCode::Right);
}

TEST_F(KeyPadTest, PauseKeysPauseAndContinueAndNumberKeysSpendItems) {
    for (int key : {int('p'), int(sky::KeyCode::Space), int(sky::KeyCode::PadStart)}) {
        SCOPED_TRACE(key);
        // The same key has to work both ways, pausing here and continuing on its second press
        // further down. A key that could only open the panel would fail the later checks.
        press(key);
        EXPECT_TRUE(sky::Director::getInstance()->isPaused());
        EXPECT_TRUE(pausePanelShown());
        // Held arrows do nothing under the panel.
        send(Type::KeyDown, sky::KeyCode::Left);
        frames(5);
        send(Type::KeyUp, sky::KeyCode::Left);
        EXPECT_EQ(player_->getPosition(), (sky::Vec2{0.0f, -250.0f}));
        press(key);
        frames(1);
        EXPECT_FALSE(sky::Director::getInstance()->isPaused());
        EXPECT_FALSE(pausePanelShown());
    }

    // Two of each item let keyboard and pad share a counter: '1' takes the first from 2 to 1 and
    // PadX takes it to 0 at the end, while PadY takes the second from 2 to 1. The third must still
    // be 2 after both '3' and PadB.
    data_->m_HeDanCount = 2;
    data_->m_ChongCiCount = 2;
    data_->m_rebornCount = 2;
    press('1');
    EXPECT_EQ(data_->m_HeDanCount, 1);
    press(sky::KeyCode::PadY);
    EXPECT_EQ(data_->m_ChongCiCount, 1);
    EXPECT_GT(data_->m_ChongCiTime, 0.0f);
    press('3');
    press(sky::KeyCode::PadB);
    EXPECT_EQ(data_->m_rebornCount, 2) << "the revive button does nothing in a fight";
    press(sky::KeyCode::PadX);
    EXPECT_EQ(data_->m_HeDanCount, 0);
}

TEST_F(KeyPadTest, NothingGetsThroughTheGiftPanelButItsConfirmOnEnter) {
    data_->m_FirstGodHelp = true;  // no guide after the gift
    // One item in stock makes a leak visible: if '1' got through the panel the count would drop to
    // 0.
    data_->m_HeDanCount = 1;
    layer_->ShowFreeItemLayer(nullptr);
    ASSERT_EQ(findAll<FreeItemLayer>().size(), 1u);
    sky::Director::getInstance()->resume();  // even a running battle under the panel stays put
    for (int key : {int('p'), int('1'), int('2'), int(sky::KeyCode::PadStart)}) press(key);
    send(Type::KeyDown, sky::KeyCode::Right);
    frames(10);
    send(Type::KeyUp, sky::KeyCode::Right);
    EXPECT_EQ(player_->getPosition(), (sky::Vec2{0.0f, -250.0f}));
    EXPECT_EQ(data_->m_HeDanCount, 1);
    EXPECT_FALSE(pausePanelShown());

    // Paused again on purpose, so the last check shows that confirming the gift is what sets the
    // battle running.
    sky::Director::getInstance()->pause();
    press(sky::KeyCode::Enter);
    EXPECT_TRUE(findAll<FreeItemLayer>().empty());
    // The count was still 1 after the blocked keys, so 2 means the gift was added exactly once.
    EXPECT_EQ(data_->m_HeDanCount, 2) << "the gift's nuke";
    EXPECT_FALSE(sky::Director::getInstance()->isPaused());
}

TEST_F(KeyPadTest, ComingBackPausesOnlyABattleThatIsBeingFought) {
    enum class Setup { Fighting, EnginePaused, Dying, RevivePanel, PausePanel };
    struct Case {
        Setup setup;
        bool pauses;
    } cases[] = {
        {Setup::Fighting, true},     {Setup::EnginePaused, false}, {Setup::Dying, false},
        {Setup::RevivePanel, false}, {Setup::PausePanel, false},
    };
    GameApplication app;  // its background and foreground hooks
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.setup));
        sky::Node* panel = nullptr;
        if (c.setup == Setup::EnginePaused) sky::Director::getInstance()->pause();
        if (c.setup == Setup::Dying) data_->m_GameState = GameState_Dying;
        if (c.setup == Setup::RevivePanel) panel = RebornLayer::create();
        if (c.setup == Setup::PausePanel) panel = PauseLayer::create();
        if (panel) scene_->addChild(panel, 20);

        // Leaving and returning are sent as the host would send them. Animating and paused are
        // separate states: after the return the director animates again even in the rows that end
        // up paused.
        send(Type::Background);
        EXPECT_FALSE(sky::Director::getInstance()->isAnimating());
        send(Type::Foreground);
        send(Type::AutoPause);
        EXPECT_TRUE(sky::Director::getInstance()->isAnimating());
        const size_t panels = findAll<PauseLayer>().size();
        // The PausePanel row expects 1 because its own panel is already there; a second one
        // stacked on top would make 2.
        EXPECT_EQ(panels, c.pauses ? 1u : (c.setup == Setup::PausePanel ? 1u : 0u));
        // The PausePanel row adds its panel without pausing the engine, so it must stay unpaused:
        // the open panel alone is enough to hold the automatic pause back.
        EXPECT_EQ(sky::Director::getInstance()->isPaused(), c.pauses || c.setup == Setup::EnginePaused);

        for (PauseLayer* p : findAll<PauseLayer>()) p->removeFromParent();
        if (panel) panel->removeFromParent();
        // Engine and game state go back to a running fight, as the next row changes just the one
        // thing it is about.
        sky::Director::getInstance()->resume();
        data_->m_GameState = GameState_Fight;
        frames(1);
    }
}

#include "ShopLayer.h"
#include "test_menu_fixture.h"

// Puts the key control on the menu scene, using the menu fixture's helpers to see which panel is
// open.
class KeyPadMenuTest : public MenuTest {};

TEST_F(KeyPadMenuTest, EnterTapsTheStartWordAndOtherKeysDoNothing) {
    startMenu();
    // Added to the running scene and not to the menu layer: panel() returns null as soon as that
    // layer has a second child besides the background, so a control placed there would break the
    // checks below.
    runningScene()->addChild(KeyPadControl::create());
    sky::RunOptions options;
    sky::FrameDriver driver(options, {});
    auto key = [&](int code) {
        driver.input(sky::ReplayEvent{0, sky::ReplayEvent::Type::KeyDown, 0, 0, code});
        driver.input(sky::ReplayEvent{0, sky::ReplayEvent::Type::KeyUp, 0, 0, code});
    };
    for (int code : {int(sky::KeyCode::Left), int('p'), int('1'), int(sky::KeyCode::PadStart)}) {
        key(code);
        step(2);
        EXPECT_NE(panelAs<MainLayer>(), nullptr) << code;
    }
    // No frame is stepped before the check, so the shop has to be open by the time the key events
    // return.
    key(sky::KeyCode::Enter);
    EXPECT_NE(panelAs<ShopLayer>(), nullptr) << "as a tap on the start word";
}
