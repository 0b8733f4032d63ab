#pragma once

#include <set>

#include "engine/base/Create.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

/// Desktop keys and game pad as a finger: every key acts through the ordinary touch dispatch,
/// so a panel that swallows taps swallows keys too.
/// - arrows, WASD, the d-pad and the left stick fly the plane as a steady drag of a finger of
///   their own (the plane steers, clamps and banks exactly as under a finger);
/// - P, Space and Start tap the pause button, or continue on the pause panel;
/// - 1, 2, 3 and X, Y, B tap the HUD's three item buttons;
/// - Enter and A tap the shown panel's main button (the gift's confirm, revive, continue, play
///   again), or the menu's start word.
/// It also answers the desktop host's request to pause a battle the player left.
class KeyPadControl : public sky::Node {
public:
    static KeyPadControl* create() { return sky::createObject<KeyPadControl>(); }

    /// Design units a second at full deflection.
    static constexpr float kFlightSpeed = 600.0f;
    /// Touch ids of the two fingers (the mouse and the bot use 0).
    static constexpr int kFlightFinger = 101;
    static constexpr int kTapFinger = 102;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void onKeyPressed(int keyCode);
    void onKeyReleased(int keyCode);

    /// Taps the HUD's pause button when a battle is being fought and nothing covers it: no
    /// pause, revive, gift, guide or settlement panel, the engine not paused.
    static void PauseBattleIfRunning();
    /// One tap (press and release) at a design point, through the touch dispatch.
    static void TapAt(const sky::Vec2& point);

    bool isFlying() const { return m_FingerDown; }

private:
    sky::Vec2 flightVelocity() const;
    void endFlight();

    std::set<int> m_HeldKeys;
    bool m_FingerDown = false;
    sky::Vec2 m_Finger;
    sky::Scene* m_FingerScene = nullptr;  // where the finger went down; a new scene ends it
};
