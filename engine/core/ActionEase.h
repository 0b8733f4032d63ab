/*
 * Declares a wrapper that runs an interval action along a bent progress curve, and the curves
 * themselves. The wrapper keeps the time and holds a reference to the inner action; a curve adds
 * only its formula, its copy and its opposite. init() has to succeed before a start.
 */
#pragma once
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace sky {

/// Wraps an interval action and bends its progress curve.
class ActionEase : public ActionInterval {
    friend struct ActionDispatch;

public:
    // Returns false for null and leaves _inner empty, which start, stop and update do not test
    // for. The inner duration is read once, here.
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> _inner;
};

// A new curve also needs its formula in the .cpp and, to update without a virtual call, its name
// in the list in init().
#define SKY_DECLARE_EASE(Name)                                                           \
    class Name : public ActionEase {                                                     \
    public:                                                                              \
        static Name* create(ActionInterval* inner) { return createObject<Name>(inner); } \
        Name* clone() const override;                                                    \
        ActionEase* reverse() const override;                                            \
                                                                                         \
    protected:                                                                           \
        float ease(float t) const override;                                              \
    };

/// Overshoots the end a little, then settles (overshoot 1.70158).
SKY_DECLARE_EASE(EaseBackOut)
SKY_DECLARE_EASE(EaseBackIn)
SKY_DECLARE_EASE(EaseSineIn)
SKY_DECLARE_EASE(EaseSineOut)
SKY_DECLARE_EASE(EaseSineInOut)
SKY_DECLARE_EASE(EaseQuadraticActionIn)
SKY_DECLARE_EASE(EaseQuadraticActionOut)
SKY_DECLARE_EASE(EaseQuadraticActionInOut)

#undef SKY_DECLARE_EASE

}  // namespace sky
