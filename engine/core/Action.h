#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <typeinfo>
#include "engine/base/Ref.h"

namespace sky {

class Node;
struct ActionDispatch;

/// What an action is, for the frame's hot path: the common kinds step without a virtual call.
/// Set only when the object is exactly one of these classes (a subclass may override anything),
/// so it never changes what runs.
enum class ActionKind : uint8_t {
    Other,
    Move,
    Scale,
    RotateTo,
    RotateBy,
    Fade,
    Delay,
    Sequence,
    RepeatForever,
    Spawn,
    Ease
};

/// Base of every action. Life: startWithTarget(), then step(dt) each frame until isDone(),
/// then stop(). Actions are reusable through clone(); one instance runs on one target.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Actions come from a pool of cache-line-aligned blocks in multiples of 64 bytes: the ones
    // a frame steps sit together, each over as few lines as its size allows, wherever the heap
    // put everything else.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, size_t size) noexcept;

    virtual void startWithTarget(Node* target);
    /// Ends the action early or at its end; afterwards getTarget() is null.
    virtual void stop();
    virtual bool isDone() const { return true; }
    /// Advances by dt seconds.
    virtual void step(float /*dt*/) {}
    /// Applies progress t (0..1, eased actions may overshoot).
    virtual void update(float /*t*/) {}
    /// Asks the cache for what the next step reads beyond this object (the action it drives):
    /// a hint for the action manager, with no effect on behaviour.
    virtual void prefetchInner() const {}
    /// A fresh copy, not started.
    virtual Action* clone() const = 0;
    /// The opposite action, or a copy of this one when it has no meaningful opposite.
    virtual Action* reverse() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    ActionKind getKind() const { return _kind; }

protected:
    /// Takes the kind when this object's class is exactly one of T... (a subclass keeps Other).
    template <class... T>
    void setKindIfExactly(ActionKind kind) {
        const std::type_info& self = typeid(*this);
        if (((self == typeid(T)) || ...)) _kind = kind;
    }

    ActionKind _kind = ActionKind::Other;  // these two sit in Ref's tail padding
    bool _begun = false;                   // ActionInterval's: begin() has run this run
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
};

/// An action with a known duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float _duration = 0.f;
};

/// Happens at once: the first step applies it and the action is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

private:
    bool _done = false;
};

/// Runs over a duration. The first step already counts its frame time (an action started
/// before a frame has moved by that frame's dt after it).
class ActionInterval : public FiniteTimeAction {
    friend struct ActionDispatch;

public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    /// Done within a microsecond of the end, so summed frame times that round low still finish.
    bool isDone() const override { return _elapsed + 1e-6 >= _duration; }
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(_elapsed); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    /// Reads what the action starts from (position, scale, angle, colour). It runs at the first
    /// update after the start, not at the start, so a node placed right after its action was run
    /// moves from where it was placed.
    virtual void begin() {}
    /// Calls begin() once per run; an action that starts from its target's state calls it first
    /// thing in update().
    void beginOnce() {
        if (_begun) [[likely]]
            return;
        beginFirst();
    }
    /// beginOnce()'s first time, out of the frame's inlined path.
    [[gnu::noinline]] void beginFirst();

    double _elapsed = 0.0;
};

}  // namespace sky
