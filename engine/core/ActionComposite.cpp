/*
 * Combines actions in order, side by side, a set number of times or endlessly, by turning one
 * progress value or frame time into calls on the actions held. Starting resets the run's
 * bookkeeping, and stopping ends what still runs before the base class lets go of the target. The
 * frame's work for all but Repeat lives in ActionDispatch, shared with its inlined path. An action
 * held may stop its owner in mid-call, so _target is tested again after updating it.
 */
#include "engine/core/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActionDispatch.h"
#include "engine/core/Node.h"

namespace sky {

// --- sequence ---

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // Each step starts at the sum of the durations before it: 1, 0.5 and 2 seconds give starts of
    // 0, 1 and 1.5 and a total of 3.5.
    float total = 0.f;
    std::vector<Step> steps;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        steps.push_back({RefPtr<FiniteTimeAction>(a), total});
        total += a->getDuration();
    }
    _count = static_cast<uint32_t>(steps.size());
    setKindIfExactly<Sequence>(ActionKind::Sequence);
    // stepAt() picks the storage from _count alone, so this test must match the one there.
    if (_count <= 2) {
        std::move(steps.begin(), steps.end(), _pair);
    } else {
        _steps = std::move(steps);
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _running = nullptr;
}

void Sequence::stop() {
    // _running is cleared before the call, so a stop() that comes back in from the child finds
    // nothing to stop twice.
    if (FiniteTimeAction* running = _running) {
        _running = nullptr;
        running->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) { ActionDispatch::sequenceUpdate(*this, t); }

// Reached by a subclass (kind Other) alone: the hint by kind would call back here.
void Sequence::prefetchInner() const {
    if (const Action* a = ActionDispatch::driven(*this)) __builtin_prefetch(a);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (size_t i = 0; i < stepCount(); ++i) copies.push_back(stepAt(i).action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (size_t i = stepCount(); i-- > 0;) rev.push_back(stepAt(i).action->reverse());
    return create(rev);
}

// --- spawn ---

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    std::vector<Member> list;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        list.push_back({RefPtr<FiniteTimeAction>(a), false});
        longest = std::max(longest, a->getDuration());
    }
    _count = static_cast<uint32_t>(list.size());
    setKindIfExactly<Spawn>(ActionKind::Spawn);
    if (_count <= kInlineMembers) {
        std::move(list.begin(), list.end(), _inline);
    } else {
        _more = std::move(list);
    }
    return initWithDuration(longest);
}

void Spawn::markAll(bool finished) {
    Member* p = members();
    for (size_t i = 0; i < _count; ++i) p[i].finished = finished;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // stop() leaves every member marked finished, and spawnUpdate() skips marked ones, so a new
    // run clears the marks first.
    markAll(false);
    Member* p = members();
    for (size_t i = 0; i < _count; ++i) p[i].action->startWithTarget(target);
}

void Spawn::stop() {
    Member* p = members();
    // Members that reached their own end were stopped then. Marking the rest keeps a spawnUpdate()
    // still on the stack from stopping its member again.
    for (size_t i = 0; i < _count; ++i)
        if (!p[i].finished) p[i].action->stop();
    markAll(true);
    ActionInterval::stop();
}

void Spawn::update(float t) { ActionDispatch::spawnUpdate(*this, t); }

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (size_t i = 0; i < _count; ++i) copies.push_back(members()[i].action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (size_t i = 0; i < _count; ++i) rev.push_back(members()[i].action->reverse());
    return create(rev);
}

// --- repeat ---

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    _inner = action;
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_completed < _times) _inner->stop();
    _completed = _times;
    ActionInterval::stop();
}

bool Repeat::isDone() const { return _completed >= _times || ActionInterval::isDone(); }

void Repeat::update(float t) {
    // Progress counted in runs: with 3 times, t = 0.5 gives 1.5, so one run completes and the next
    // is updated at 0.5. From t = 1 the count itself is used, so the last run completes too.
    float runs = t >= 1.f ? static_cast<float>(_times) : t * static_cast<float>(_times);
    while (_target && _completed < _times && static_cast<float>(_completed) + 1.f <= runs) {
        Node* target = _target;
        _inner->update(1.f);
        if (!_target) return;
        _inner->stop();
        ++_completed;
        if (_completed < _times) _inner->startWithTarget(target);
    }
    if (_target && _completed < _times) _inner->update(runs - static_cast<float>(_completed));
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }
Repeat* Repeat::reverse() const { return create(_inner->reverse(), _times); }

// --- repeat forever ---

uint32_t ActionDispatch::repeatEpoch = 0;

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    // The epoch must change with _inner and _target, since runningRepeatStep() relies on what it
    // knew of a running repeat while the number holds.
    ++ActionDispatch::repeatEpoch;
    _inner = action;
    setKindIfExactly<RepeatForever>(ActionKind::RepeatForever);
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ++ActionDispatch::repeatEpoch;
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    ++ActionDispatch::repeatEpoch;
    _inner->stop();
    ActionInterval::stop();
}

// The inner action's elapsed time is the clock here: one of 1 second that reaches 1.2 is stopped,
// started again and stepped by the 0.2 left over.
void RepeatForever::step(float dt) { ActionDispatch::repeatForeverStep(*this, dt); }

void RepeatForever::prefetchInner() const {
    if (const Action* a = ActionDispatch::driven(*this)) __builtin_prefetch(a);
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }
RepeatForever* RepeatForever::reverse() const { return create(_inner->reverse()); }

}  // namespace sky
