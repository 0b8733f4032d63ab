#pragma once
// Moves a ProgressTimer's percentage from its value at the start to a target over a duration.

#include "engine/core/Action.h"

namespace sky {

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);

    /// The target must be a ProgressTimer; on any other node the action does nothing.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;
    /// A copy (a move to an absolute value has no opposite).
    ProgressTo* reverse() const override;

private:
    float _from = 0;
    float _to = 0;
};

}  // namespace sky
