#include "engine/render/ProgressTo.h"

#include "engine/render/ProgressTimer.h"

namespace sky {

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createObject<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    to_ = percent;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget()))
        timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

ProgressTo* ProgressTo::reverse() const { return clone(); }

}  // namespace sky
