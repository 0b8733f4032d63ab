#pragma once

#include "Velocity.h"
#include "engine/base/Create.h"
#include "engine/render/Sprite.h"

enum EDropItemType : int {
    DropGold = 0,
    DropGlass = 1,
    DropHeDan = 2,
    DropChongCi = 3,
    DropXiTieShi = 4,
    DropDoubleAttack = 5,
};

/// A pickup left by a destroyed craft. The node shows nothing itself: its look is a child.
class ItemGold : public sky::Sprite {
public:
    static ItemGold* create() { return sky::createObject<ItemGold>(); }

    bool init() override;
    /// Builds the look for `type` and starts the pop-out scatter.
    bool SetInfo(EDropItemType type, int value);

    int getValue() const { return _value; }
    EDropItemType getItemType() const { return _itemType; }
    float getCollectDelay() const { return _collectDelay; }
    void setCollectDelay(float seconds) { _collectDelay = seconds; }
    Velocity& getVelocity() { return _velocity; }

private:
    int _value = 0;
    EDropItemType _itemType = DropGold;
    float _collectDelay = 0.0f;
    Velocity _velocity;
};
