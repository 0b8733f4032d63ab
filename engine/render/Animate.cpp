#include "engine/render/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace sky {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return createObject<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    _animation = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _shown = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    _original = (sprite && _animation->getRestoreOriginalFrame()) ? sprite->getSpriteFrame() : nullptr;
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    if (frames.empty()) return;
    const unsigned loops = std::max(1u, _animation->getLoops());
    const int n = int(frames.size());
    // Position within all loops; t = 1 shows the last frame, not the first of a further loop.
    float units = std::clamp(t, 0.f, 1.f) * float(n) * float(loops);
    int index = std::min(int(std::floor(units)), n * int(loops) - 1) % n;
    if (index == _shown) return;
    // Only a change of picture needs the sprite (most steps show the same one).
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite) return;
    _shown = index;
    sprite->setSpriteFrame(frames.at(size_t(index)));
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget()); sprite && _original)
        sprite->setSpriteFrame(_original.get());
    _original.reset();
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
