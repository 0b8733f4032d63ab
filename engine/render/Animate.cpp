#include "engine/render/Animate.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/render/Sprite.h"

namespace sky {

namespace {
// dynamic_cast<Sprite*>, with a plain Sprite (the usual target) known by its type alone.
Sprite* asSprite(Node* node) {
    if (!node) return nullptr;
    if (typeid(*node) == typeid(Sprite)) return static_cast<Sprite*>(node);
    return dynamic_cast<Sprite*>(node);
}
}  // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return createObject<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    _animation = animation;
    return initWithDuration(animation->getDuration());
}

Sprite* Animate::spriteOfTarget() const {
    // While the action runs its target is the node it started on, so the cast made at the
    // start holds; anything else (no target, or one set some other way) is cast as it is.
    return _target == _castFrom ? _sprite : asSprite(_target);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _shown = -1;
    _castFrom = target;
    _sprite = asSprite(target);
    _original = (_sprite && _animation->getRestoreOriginalFrame()) ? _sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    // frames.empty(), which a first frame that is no hole answers at once.
    if (frames.size() == 0 || (!frames[0] && frames.empty())) return;
    const unsigned loops = std::max(1u, _animation->getLoops());
    const int n = int(frames.size());
    // Position within all loops; t = 1 shows the last frame, not the first of a further loop.
    float units = std::clamp(t, 0.f, 1.f) * float(n) * float(loops);
    // Truncation is the floor of a position that is not negative (a NaN takes the floor as before).
    int index = std::min(units >= 0.f ? int(units) : int(std::floor(units)), n * int(loops) - 1);
    // Within one loop the index is already below n.
    if (loops > 1 || index < 0) index %= n;
    if (index == _shown) return;
    // Only a change of picture needs the sprite (most steps show the same one).
    Sprite* sprite = spriteOfTarget();
    if (!sprite) return;
    _shown = index;
    sprite->setSpriteFrame(frames.at(size_t(index)));
}

void Animate::stop() {
    if (_original)
        if (Sprite* sprite = spriteOfTarget()) sprite->setSpriteFrame(_original.get());
    _original.reset();
    // The next run casts its own target.
    _castFrom = nullptr;
    _sprite = nullptr;
    ActionInterval::stop();
}

Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const {
    Animation* a = _animation->clone();
    std::vector<SpriteFrame*> frames;
    for (SpriteFrame* f : a->getFrames()) frames.push_back(f);
    std::reverse(frames.begin(), frames.end());
    Animation* r = Animation::createWithSpriteFrames(frames, a->getDelayPerUnit(), a->getLoops());
    r->setRestoreOriginalFrame(a->getRestoreOriginalFrame());
    return create(r);
}

}  // namespace sky
