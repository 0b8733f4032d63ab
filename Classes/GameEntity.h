#pragma once

#include <bit>
#include <cstdint>

#include "engine/base/Vec2.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

// Kind numbers of entities and the owner codes of bullets share one numbering.
enum EntityKind : int {
    Kind_PlayerShot = 0,
    Kind_EnemyShot = 2,
    Kind_PlayerSide = 3,
    Kind_EnemySide = 4,
    Kind_Fodder = 5,
    Kind_FodderLeader = 6,
    Kind_BigDude = 7,
    Kind_Boss = 8,
    Kind_CraftEnd,  // one past the last enemy craft kind: new craft kinds go before it
};

/// A battle object: a node showing one child model, with a collision radius and a kind.
class GameEntity : public sky::Node {
public:
    ~GameEntity() override;

    sky::Node* getModel() const { return _model; }
    sky::Vec3 getOrientation() const { return _orientation; }
    float getRadius() const { return _radius; }
    int getType() const { return _type; }
    void setType(int type) { _type = type; }

    /// Moves along the heading: rotation in degrees, clockwise, 0 straight up the screen.
    /// Inline: every straight-flying craft moves so each frame.
    void forward(float dist) {
        const float rad = getRotation() * 0.017453292f;
        if (std::bit_cast<uint32_t>(rad) != _headingBits) turnTo(rad);
        const sky::Vec2 p = getPosition();
        setPosition(p.x + _headingSin * dist, p.y + _headingCos * dist);
    }
    /// Turns by -turn degrees, then moves.
    void forward(float dist, float turn);

    /// Gives a sprite model the image `file` and sets the radius to half its width.
    /// False (radius unchanged) when the model is not a sprite.
    bool SetModelTexture(const char* file);
    bool SetModelTexture(const std::string& file);

protected:
    sky::Node* _model = nullptr;  // owned by the node tree
    float _radius = 0.0f;
    sky::Vec3 _orientation{};
    int _type = 0;

private:
    /// Takes the sine and cosine of a new heading, in radians.
    void turnTo(float rad);

    // The sine and cosine of the last heading moved along (by its bits: -0 and NaN included), as
    // most craft fly straight for their whole life.
    uint32_t _headingBits = 0;
    float _headingSin = 0.0f;
    float _headingCos = 1.0f;
};
