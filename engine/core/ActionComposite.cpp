#include "engine/core/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActionDispatch.h"
#include "engine/core/Node.h"

namespace sky {

// --- sequence ---

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.f;
    std::vector<Step> steps;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        steps.push_back({RefPtr<FiniteTimeAction>(a), total});
        total += a->getDuration();
    }
    _count = static_cast<uint32_t>(steps.size());
    setKindIfExactly<Sequence>(ActionKind::Sequence);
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
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        _actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    _finished.assign(_actions.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (auto& a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    _finished.assign(_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    float now = t * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i].get();
        float dur = a->getDuration();
        bool done = t >= 1.f || now >= dur;
        a->update(done || dur <= 0.f ? 1.f : std::clamp(now / dur, 0.f, 1.f));
        if (done && _target && !_finished[i]) {
            _finished[i] = true;
            a->stop();
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : _actions) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (const auto& a : _actions) rev.push_back(a->reverse());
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

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    setKindIfExactly<RepeatForever>(ActionKind::RepeatForever);
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) { ActionDispatch::repeatForeverStep(*this, dt); }

void RepeatForever::prefetchInner() const {
    if (const Action* a = ActionDispatch::driven(*this)) __builtin_prefetch(a);
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }
RepeatForever* RepeatForever::reverse() const { return create(_inner->reverse()); }

}  // namespace sky
