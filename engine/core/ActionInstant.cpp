/*
 * Carries out the instant actions: each update() has its whole effect in one call and ignores the
 * progress value. Without a target, the node changes are skipped. The callback actions hold a
 * reference to themselves, and CallFuncN one to its node too, until the function returns.
 */
#include "engine/core/ActionInstant.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace sky {

bool CallFunc::init(std::function<void()> fn) {
    _fn = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    if (!_fn) return;
    // The function may stop this action and drop its last reference.
    RefPtr<CallFunc> keep(this);
    // Call a copy, so that an init() from inside the function cannot destroy it mid-call. By-value
    // state in a mutable lambda therefore starts afresh at each call.
    auto fn = _fn;
    fn();
}

CallFunc* CallFunc::clone() const { return create(_fn); }

bool CallFuncN::init(std::function<void(Node*)> fn) {
    _fn = std::move(fn);
    return true;
}

void CallFuncN::update(float) {
    if (!_fn || !_target) return;
    RefPtr<CallFuncN> keep(this);
    RefPtr<Node> target(_target);
    auto fn = _fn;
    fn(target.get());
}

CallFuncN* CallFuncN::clone() const { return create(_fn); }

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

ActionInstant* Show::reverse() const { return Hide::create(); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ActionInstant* Hide::reverse() const { return Show::create(); }

void Place::update(float) {
    if (_target) _target->setPosition(_pos);
}

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace sky
