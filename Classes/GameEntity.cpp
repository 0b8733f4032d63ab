#include "GameEntity.h"

#include <bit>
#include <cmath>

#include "BaseDef.h"

GameEntity::~GameEntity() = default;

void GameEntity::forward(float dist) {
    const float rad = getRotation() * 0.017453292f;
    if (const auto bits = std::bit_cast<uint32_t>(rad); bits != _headingBits) {
        _headingBits = bits;
        _headingSin = std::sin(rad);
        _headingCos = std::cos(rad);
    }
    const sky::Vec2 p = getPosition();
    setPosition(p.x + _headingSin * dist, p.y + _headingCos * dist);
}

void GameEntity::forward(float dist, float turn) {
    setRotation(getRotation() - turn);
    forward(dist);
}

bool GameEntity::SetModelTexture(const char* file) { return SetModelTexture(std::string(file ? file : "")); }

bool GameEntity::SetModelTexture(const std::string& file) {
    auto* sprite = dynamic_cast<sky::Sprite*>(_model);
    if (!sprite) return false;
    sprite->setTexture(file);
    _radius = sprite->getContentSize().width * 0.5f;
    return true;
}
