#pragma once

#include "engine/base/Vec2.h"

class Player;

/// The --autoplay bot. It flies the plane the way a finger would: one touch held down and
/// dragged through the engine's input path, dodging shots and craft and chasing pickups.
class AutoPilot {
public:
    /// One frame of flying: chooses where to go and moves the finger toward it.
    void step(float dt);
    /// Lifts the finger (the battle is over or the player is gone).
    void release();

    /// Where the bot wants the plane to be next, in play-field coordinates; `heading` (a unit
    /// vector, or zero) is the way it went last frame; `bestScoreOut` gets how good that is
    /// (far below zero: no escape left).
    static sky::Vec2 chooseTarget(const Player& player, float lookAhead, sky::Vec2 heading,
                                  float* bestScoreOut = nullptr);

    /// The fastest the bot drags, in design units per second.
    static constexpr float kMaxSpeed = 840.0f;

private:
    bool m_Touching = false;
    sky::Vec2 m_Finger{};
    sky::Vec2 m_Heading{};
    float m_ItemCooldown = 0.0f;
};
