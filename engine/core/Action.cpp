#include "engine/core/Action.h"

#include "engine/core/ActionDispatch.h"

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

void ActionInterval::step(float dt) { ActionDispatch::intervalStep(*this, dt); }

}  // namespace sky
