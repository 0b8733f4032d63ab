#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "GameEntity.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

/// An enemy shot: damage, owner side, velocity in points per second and a removal mark.
class Bullet : public GameEntity {
public:
    static Bullet* create() { return sky::createObject<Bullet>(); }

    bool init() override;

    // Hundreds of bullets come and go each second: their blocks are kept for the next ones.
    static void* operator new(std::size_t size, std::align_val_t align);
    static void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

    virtual void reset();
    int getDamage() const { return _damage; }
    void setDamage(int damage) { _damage = damage; }
    int getOwner() const { return _owner; }
    void setOwner(int owner) { _owner = owner; }
    bool getNeedDestory() const { return _needDestory; }
    void setNeedDestory(bool need) {
        if (need && !_needDestory) ++s_flagsRaised;
        _needDestory = need;
    }
    /// How many times a bullet's removal flag went up, ever: a pass that saw every flag raised
    /// while it ran knows the flagged bullets without reading the list again.
    static uint64_t flagsRaised() { return s_flagsRaised; }

    /// A bullet moves as any node does; final, so the pass moving every bullet each frame calls
    /// it directly.
    void setPosition(const sky::Vec2& p) final { Node::setPosition(p); }
    using Node::setPosition;

    void setVector(sky::Vec2 v) { _vector = v; }
    sky::Vec2 getVector() const { return _vector; }

protected:
    static inline uint64_t s_flagsRaised = 0;

    /// An empty sprite as the model, given `file`; false when no sprite can be made.
    bool makeModel(const std::string& file);

    int _damage = 0;
    int _owner = 0;
    bool _needDestory = false;
    sky::Vec2 _vector{};
};

/// The player's shot; its look follows the plane and the bullet level.
class PlayerBullet : public Bullet {
public:
    static PlayerBullet* create() { return sky::createObject<PlayerBullet>(); }

    bool init() override;

    /// A shot the player fired lately, out of the scene and held by nothing else, made as
    /// create() would make it; otherwise a new one. Several are fired each second.
    static PlayerBullet* createOrReuse();
    /// Keeps `bullet` (just taken out of the scene for good) for createOrReuse().
    static void recycle(PlayerBullet* bullet);
    /// Lets every kept shot go, with the frames the shots share (a battle ends).
    static void dropRecycled();

private:
    /// What init() sets, on a shot that was in play.
    bool restore();
};
