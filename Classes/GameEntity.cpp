#include "GameEntity.h"

#include <cmath>

#include "BaseDef.h"

GameEntity::~GameEntity() = default;

void GameEntity::forward(float dist) {
    const float rad = getRotation() * 0.017453292f;
    const sky::Vec2 p = getPosition();
    setPosition(p.x + std::sin(rad) * dist, p.y + std::cos(rad) * dist);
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
