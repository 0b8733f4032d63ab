#include "Bullet.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/BlockPool.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

#include <cstdio>

#include "BaseDef.h"
#include "VexData.h"

namespace {

// Bullets lie close together (fewer pages for a pass over them), in blocks kept for the next ones.
constinit sky::BlockPool g_blocks(sizeof(PlayerBullet), alignof(PlayerBullet));

bool pooled(std::size_t size, std::align_val_t align) {
    return g_blocks.holds(size) && align == std::align_val_t{alignof(PlayerBullet)};
}

// Names of the pictures, made once: a bullet is made every few frames.
const std::string& enemyShotFile(int variant) {
    static const std::string files[] = {"bullet/30021.png", "bullet/30022.png", "bullet/30023.png",
                                        "bullet/30024.png", "bullet/30025.png"};
    return files[variant];
}

const std::string& playerShotFile(int plane, int displayLv) {
    static int cachedPlane = -1, cachedLv = -1;
    static std::string cached;
    if (plane != cachedPlane || displayLv != cachedLv) {
        char file[40];
        std::snprintf(file, sizeof file, "bullet/3001%d_%02d.png", plane + 1, displayLv + 1);
        cached = file;
        cachedPlane = plane;
        cachedLv = displayLv;
    }
    return cached;
}

constexpr size_t kShotFrames = 8;  // five enemy shots and the player's current one, with room

// The whole-picture frame of a shot's texture, as Sprite::setTexture(file) would make it. A
// frame never changes once made, so the bullets showing one texture share one: the texture is
// still asked of the cache every time (whatever it answers is what a sprite would show), and a
// frame is made again for a texture not seen before or of another size. The frames hold their
// textures, so a remembered texture's address is never reused by another while remembered.
struct ShotFrames {
    struct Entry {
        sky::RefPtr<sky::SpriteFrame> frame;
        int wide = 0, high = 0;
    };
    Entry entries[kShotFrames];
    size_t next = 0;
};
ShotFrames& g_shotFrames = *new ShotFrames();

sky::SpriteFrame* shotFrame(const std::string& file) {
    sky::Texture2D* texture = sky::TextureCache::getInstance()->addImage(file);
    ShotFrames::Entry* entries = g_shotFrames.entries;
    size_t& next = g_shotFrames.next;
    const int wide = texture ? texture->getPixelsWide() : 0;
    const int high = texture ? texture->getPixelsHigh() : 0;
    for (size_t i = 0; i < kShotFrames; ++i) {
        const ShotFrames::Entry& e = entries[i];
        if (e.frame && e.frame->getTexture() == texture && e.wide == wide && e.high == high)
            return e.frame.get();
    }
    if (!texture) return nullptr;  // as setTexture(file) would pass on (cannot happen: a placeholder)
    sky::SpriteFrame* frame =
        sky::SpriteFrame::createWithTexture(texture, sky::Rect(0, 0, float(wide), float(high)));
    ShotFrames::Entry& e = entries[next];
    next = (next + 1) % kShotFrames;
    e.frame = frame;
    e.wide = wide;
    e.high = high;
    return frame;
}

// Player shots out of play, kept for the next ones (a shot lives under a second): a bounded
// stack, newest last. The list is never destroyed at exit, as the scene it served is gone.
constexpr size_t kKeptShots = 64;
std::vector<sky::RefPtr<PlayerBullet>>& g_keptShots = *new std::vector<sky::RefPtr<PlayerBullet>>();

}  // namespace

void* Bullet::operator new(std::size_t size, std::align_val_t align) {
    return pooled(size, align) ? g_blocks.take(size) : ::operator new(size, align);
}

void* Bullet::operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return operator new(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Bullet::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    if (!p) return;
    if (pooled(size, align)) {
        g_blocks.give(p, size);
    } else {
        ::operator delete(p, align);
    }
}

bool Bullet::makeModel(const std::string& file) {
    sky::Sprite* model = sky::Sprite::create();
    if (!model) return false;
    _model = model;
    // As SetModelTexture(file) does, with the shared frame.
    model->setSpriteFrame(shotFrame(file));
    _radius = model->getContentSize().width * 0.5f;
    addChild(model);
    return true;
}

bool Bullet::init() {
    if (!GameEntity::init()) return false;
    if (!makeModel(enemyShotFile(GetRandValue<int>(5)))) return false;
    setType(Kind_EnemyShot);
    _owner = Kind_EnemySide;
    _damage = 10;
    _needDestory = false;
    // The picture points up; the shooter turns the node to its firing direction.
    _model->setRotation(180.0f);
    return true;
}

void Bullet::reset() { setRotation(0.0f); }

bool PlayerBullet::init() {
    if (!GameEntity::init()) return false;
    VexData* data = VexData::GetInstance();
    BulletInfo info;
    data->GetBulletInfo(info);
    if (!makeModel(playerShotFile(data->GetPlaneIndex(), info.m_DisplayLv))) return false;
    return restore();
}

bool PlayerBullet::restore() {
    setType(Kind_PlayerShot);
    _owner = Kind_PlayerSide;
    _damage = 100;
    _needDestory = false;
    _radius = 60.0f;
    return true;
}

void PlayerBullet::recycle(PlayerBullet* bullet) {
    if (bullet && g_keptShots.size() < kKeptShots) g_keptShots.emplace_back(bullet);
}

void PlayerBullet::dropRecycled() {
    g_keptShots.clear();
    g_shotFrames = ShotFrames();
}

PlayerBullet* PlayerBullet::createOrReuse() {
    while (!g_keptShots.empty()) {
        sky::RefPtr<PlayerBullet> kept = std::move(g_keptShots.back());
        g_keptShots.pop_back();
        PlayerBullet* b = kept.get();
        sky::Node* model = b->_model;
        // Only a shot nothing else holds, with its model alone under it and every setting a
        // new shot has (nothing but its position and damage changes in play).
        if (b->getReferenceCount() != 1 || b->getParent() || b->isRunning() || b->getChildrenCount() != 1 ||
            !model || model->getParent() != b || model->getReferenceCount() != 1 || b->getTag() != -1 ||
            !b->getName().empty() || b->getRotation3D() != sky::Vec3{} || b->getScaleX() != 1.0f ||
            b->getScaleY() != 1.0f || !b->isVisible() || b->getOpacity() != 255 || b->getLocalZOrder() != 1)
            continue;
        VexData* data = VexData::GetInstance();
        BulletInfo info;
        data->GetBulletInfo(info);
        auto* sprite = static_cast<sky::Sprite*>(model);
        sprite->setSpriteFrame(shotFrame(playerShotFile(data->GetPlaneIndex(), info.m_DisplayLv)));
        b->_radius = sprite->getContentSize().width * 0.5f;
        // A new node's transform is still to be made: so is this one's.
        b->setRotation(0.0f);
        b->_damage = 0;
        b->_vector = sky::Vec2{};
        b->_needDestory = false;
        b->restore();
        // Handed over as create() hands a node over: to the autorelease pool.
        b->retain();
        b->autorelease();
        return b;
    }
    return create();
}
