/*
 * Turns headings and sprite images into the values battle objects use; turnTo refills the cache
 * that the inline forward reads, so straight flight needs no new sine or cosine.
 */
#include "GameEntity.h"

#include <bit>
#include <cmath>

#include "BaseDef.h"

GameEntity::~GameEntity() = default;

void GameEntity::turnTo(float rad) {
    _headingBits = std::bit_cast<uint32_t>(rad);
    _headingSin = std::sin(rad);
    _headingCos = std::cos(rad);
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
    // Read after setTexture, so the width is the new image's: 80 wide gives radius 40.
    _radius = sprite->getContentSize().width * 0.5f;
    return true;
}
