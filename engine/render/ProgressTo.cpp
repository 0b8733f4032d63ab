/*
 * Interpolates linearly between a start percentage, read when the action starts, and a fixed end
 * value.
 */
#include "engine/render/ProgressTo.h"

#include "engine/render/ProgressTimer.h"

namespace sky {

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createObject<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    _to = percent;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here rather than in create, so an action run after another continues from where that
    // one left the timer.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) _from = timer->getPercentage();
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.5 gives 50.
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget()))
        timer->setPercentage(_from + (_to - _from) * t);
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), _to); }

ProgressTo* ProgressTo::reverse() const { return clone(); }

}  // namespace sky
