#include "Bullet.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"

#include <cstdio>

#include "BaseDef.h"
#include "VexData.h"

bool Bullet::makeModel(const char* file) {
    sky::Sprite* model = sky::Sprite::create();
    if (!model) return false;
    _model = model;
    SetModelTexture(file);
    addChild(model);
    return true;
}

bool Bullet::init() {
    if (!GameEntity::init()) return false;
    char file[32];
    std::snprintf(file, sizeof file, "bullet/3002%d.png", GetRandValue<int>(5) + 1);
    if (!makeModel(file)) return false;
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
    char file[40];
    std::snprintf(file, sizeof file, "bullet/3001%d_%02d.png", data->GetPlaneIndex() + 1,
                  info.m_DisplayLv + 1);
    if (!makeModel(file)) return false;
    setType(Kind_PlayerShot);
    _owner = Kind_PlayerSide;
    _damage = 100;
    _needDestory = false;
    _radius = 60.0f;
    return true;
}
