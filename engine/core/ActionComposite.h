#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"

namespace sky {

/// Runs actions one after another. Null entries are skipped. An action inside that stops its
/// own sequence (for example by stopping all actions of the target) ends it cleanly.
class Sequence : public ActionInterval {
    friend struct ActionDispatch;

public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return createObject<Sequence>(std::vector<FiniteTimeAction*>(actions));
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions) {
        return createObject<Sequence>(actions);
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void prefetchInner() const override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    struct Step {
        RefPtr<FiniteTimeAction> action;
        float start = 0.f;
    };
    size_t stepCount() const { return _count; }
    const Step& stepAt(size_t i) const { return _count <= 2 ? _pair[i] : _steps[i]; }

    // The first line ends with all a frame reads while a step runs: that step and its start.
    // The steps themselves are read only when one starts or ends.
    FiniteTimeAction* _running = nullptr;  // the current step once started (its Step holds it)
    float _runningStart = 0.f;
    uint32_t _current = 0;
    uint32_t _count = 0;
    // Each action beside its start time; the usual two inside the sequence itself, so a frame
    // reads no second block.
    Step _pair[2];
    std::vector<Step> _steps;  // when there are more than two
};

/// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
    friend struct ActionDispatch;

public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return createObject<Spawn>(std::vector<FiniteTimeAction*>(actions));
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions) {
        return createObject<Spawn>(actions);
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    // Each action beside whether it has finished this run: one array a frame walks, the usual
    // few inside the spawn itself.
    struct Member {
        RefPtr<FiniteTimeAction> action;
        bool finished = false;
    };
    static constexpr uint32_t kInlineMembers = 3;
    size_t memberCount() const { return _count; }
    Member* members() { return _count <= kInlineMembers ? _inline : _more.data(); }
    const Member* members() const { return _count <= kInlineMembers ? _inline : _more.data(); }
    void markAll(bool finished);

    uint32_t _count = 0;
    Member _inline[kInlineMembers];
    std::vector<Member> _more;  // when there are more than kInlineMembers
};

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times) {
        return createObject<Repeat>(action, times);
    }
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
};

/// Runs an interval action again and again; the time left over at each end carries into the next run.
class RepeatForever : public ActionInterval {
    friend struct ActionDispatch;

public:
    static RepeatForever* create(ActionInterval* action) { return createObject<RepeatForever>(action); }
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void prefetchInner() const override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace sky
