#include "engine/core/Action.h"

#include <algorithm>

namespace sky {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.f);
}

bool ActionInterval::initWithDuration(float duration) {
    _duration = duration > 0.f ? duration : 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _begun = false;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    float t = 1.f;
    // The interval's own end test, not an override's: an action that ends early by its own
    // count (Repeat) has nothing left to apply, whatever t is.
    if (_duration > 0.f && !ActionInterval::isDone())
        t = std::clamp(static_cast<float>(_elapsed / _duration), 0.f, 1.f);
    update(t);
}

}  // namespace sky
