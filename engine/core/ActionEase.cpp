/*
 * Bends the progress of a wrapped action by passing the eased value to its update(). The inner
 * action is started and stopped with the wrapper but not stepped, so the wrapper's clock alone
 * moves it. A macro writes each curve's formula together with its clone() and reverse().
 */
#include "engine/core/ActionEase.h"

#include <cmath>

#include "engine/core/ActionDispatch.h"

namespace sky {

namespace {
constexpr float kPi = 3.14159265358979323846f;
// At t = 0.5 EaseBackOut gives about 1.088 and EaseBackIn about -0.088, so the inner action gets
// progress outside 0..1.
constexpr float kOvershoot = 1.70158f;
}  // namespace

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) return false;
    _inner = inner;
    // An ease not listed keeps kind Other and runs through the virtual calls.
    setKindIfExactly<EaseBackOut, EaseBackIn, EaseSineIn, EaseSineOut, EaseSineInOut, EaseQuadraticActionIn,
                     EaseQuadraticActionOut, EaseQuadraticActionInOut>(ActionKind::Ease);
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { ActionDispatch::easeUpdate(*this, t); }

// Reverse names the curve that plays this one backwards, 1 - ease(1 - t); the in-out curves are
// symmetric and name themselves.
#define SKY_DEFINE_EASE(Name, Reverse, expr)                                         \
    Name* Name::clone() const { return create(_inner->clone()); }                    \
    ActionEase* Name::reverse() const { return Reverse::create(_inner->reverse()); } \
    float Name::ease(float t) const { return expr; }

SKY_DEFINE_EASE(EaseBackOut, EaseBackIn,
                (t - 1.f) * (t - 1.f) * ((kOvershoot + 1.f) * (t - 1.f) + kOvershoot) + 1.f)
SKY_DEFINE_EASE(EaseBackIn, EaseBackOut, t* t*((kOvershoot + 1.f) * t - kOvershoot))
SKY_DEFINE_EASE(EaseSineIn, EaseSineOut, 1.f - std::cos(t * kPi / 2.f))
SKY_DEFINE_EASE(EaseSineOut, EaseSineIn, std::sin(t* kPi / 2.f))
SKY_DEFINE_EASE(EaseSineInOut, EaseSineInOut, -0.5f * (std::cos(kPi * t) - 1.f))
SKY_DEFINE_EASE(EaseQuadraticActionIn, EaseQuadraticActionOut, t* t)
SKY_DEFINE_EASE(EaseQuadraticActionOut, EaseQuadraticActionIn, -t*(t - 2.f))
SKY_DEFINE_EASE(EaseQuadraticActionInOut, EaseQuadraticActionInOut,
                t < 0.5f ? 2.f * t * t : -2.f * t * t + 4.f * t - 1.f)

#undef SKY_DEFINE_EASE

}  // namespace sky
