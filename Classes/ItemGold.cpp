/*
 * Sets up a dropped pickup in two steps: init gives it neutral defaults, then SetInfo picks a
 * picture for the kind, adds it as a child and throws the node outward while it grows. Movement,
 * scale and spin run on the node itself, so the picture and the glow behind it follow together.
 */
#include "ItemGold.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"

#include "BaseDef.h"

bool ItemGold::init() {
    if (!sky::Sprite::init()) return false;
    _value = 0;
    // Equal to the 0.3 s the scatter move in SetInfo takes.
    _collectDelay = 0.3f;
    _velocity.setAttribute(60.0f, 0.0f);
    return true;
}

bool ItemGold::SetInfo(EDropItemType type, int value) {
    _itemType = type;
    float targetScale = 1.0f;
    bool spin = false;
    bool armature = false;
    const char* frame = nullptr;
    switch (type) {
        case DropGold:
            frame = "60010.png";
            targetScale = 0.7f;
            break;
        case DropGlass: {
            static constexpr const char* kGlass[] = {"60011.png", "60012.png", "60013.png"};
            // The draw indexes a three-element array, so it must stay within 0 to 2.
            frame = kGlass[GetRandValue<int>(3)];
            spin = true;
            break;
        }
        case DropHeDan:
            frame = "60017.png";
            armature = true;
            break;
        case DropChongCi:
            frame = "60016.png";
            armature = true;
            break;
        case DropXiTieShi:
            frame = "60014.png";
            armature = true;
            break;
        case DropDoubleAttack:
            frame = "60015.png";
            armature = true;
            break;
        default:
            // No look and no effect for an unknown kind; the type is kept for the pickup pass.
            return false;
    }

    // The glow goes in at order 0 and the picture at order 1, so the picture is drawn over it.
    if (armature) {
        if (sky::Armature* glow = sky::Armature::create("DaoJu")) {
            glow->getAnimation()->playWithIndex(0);
            addChild(glow, 0);
        }
    }
    addChild(sky::Sprite::createWithSpriteFrameName(frame), 1);
    _value = value;

    // The sideways throw goes either way (a draw of 30 gives -70), while the upward one is at
    // least 10.
    const int dx = GetRandValue<int>(200) - 100;
    const float dy = GetRandValue<float>(200.0f) + 10.0f;
    setScale(0.2f);
    // Growth ends after 0.2 s, before the 0.3 s move does.
    runAction(sky::Spawn::create(
        {sky::EaseSineOut::create(sky::MoveBy::create(0.3f, sky::Vec2{static_cast<float>(dx), dy})),
         sky::ScaleTo::create(0.2f, targetScale)}));
    // One turn a second. It runs as its own action because it has no end.
    if (spin) runAction(sky::RepeatForever::create(sky::RotateBy::create(2.0f, 720.0f)));
    return true;
}
