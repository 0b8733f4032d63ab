#pragma once

#include "GameEntity.h"
#include "ItemGold.h"
#include "PlaneData.h"
#include "engine/core/Node.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

/// Everything that flies and can be shot: hit points, a health bar, a score and drops.
class AirCraft : public GameEntity {
public:
    bool init() override;

    /// False (nothing changes) once destroyed; otherwise takes the damage and may die.
    virtual bool hurt(float damage);
    /// Explosion, score, "UpdateScore" and drops; the craft stays in the scene.
    virtual void die();
    /// Reloads the Plane.json row, scaled by the stage counter.
    virtual bool loadData();
    virtual void move(float dist, float dt);
    /// Alive again with fresh numbers.
    virtual bool reset();
    virtual void DropItem();
    virtual int getHP() const { return _hp; }
    virtual void setHP(int hp) { _hp = hp; }
    virtual int getHPMax() const { return _hpMax; }
    virtual void setHPMax(int hpMax) { _hpMax = hpMax; }

    bool alive() const { return _isAlive; }
    void UpdateUI();
    void DropItem(EDropItemType type, int count);

    const PlaneData& getData() const { return _data; }
    int getScore() const { return _score; }
    int getDataIndex() const { return _dataIndex; }
    sky::ProgressTimer* getHPBar() const { return _hpBar; }
    sky::Node* getHPBarBack() const { return _hpBarBack; }

protected:
    /// Float results that become game integers truncate toward zero; out-of-range values clamp.
    static int ToGameInt(double value);
    /// m_CurLevel * growth + 1, the stage factor of hit points, attack and drops.
    static double StageFactor(float growth);

    int _dataIndex = 0;
    PlaneData _data;
    int _hp = 0;
    int _hpMax = 0;
    bool _isAlive = false;
    int _score = 0;
    sky::ProgressTimer* _hpBar = nullptr;
    sky::Sprite* _hpBarBack = nullptr;
};
