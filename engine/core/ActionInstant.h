/*
 * Declares actions that take effect in a single update(): calling a function, showing, hiding,
 * placing or removing a node. create() hands its arguments to createObject, init() stores them,
 * and clone() builds a new action from the stored values. Show and Hide reverse into each other;
 * the rest have no opposite to compute, so their reverse() is a copy.
 */
#pragma once
#include <functional>
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"
#include "engine/core/Action.h"

namespace sky {

/// Calls a function once. The target is alive during the call.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn) { return createObject<CallFunc>(std::move(fn)); }
    bool init(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }

private:
    // May be empty, in which case update() does nothing. Clones copy it with its captures, so
    // by-value captures are not shared between them.
    std::function<void()> _fn;
};

/// Calls a function with the target once.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn) { return createObject<CallFuncN>(std::move(fn)); }
    bool init(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

private:
    std::function<void(Node*)> _fn;
};

class Show : public ActionInstant {
public:
    static Show* create() { return createObject<Show>(); }
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override { return create(); }
    // Returns the common base because Hide does not derive from Show, so Show* could not be the
    // type. The body is in the .cpp, since Hide is not yet declared here.
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return createObject<Hide>(); }
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

/// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos) { return createObject<Place>(pos); }
    bool init(const Vec2& pos) {
        _pos = pos;
        return true;
    }
    void update(float t) override;
    Place* clone() const override { return create(_pos); }
    // The position before the move is not recorded, so the reverse places the target at the same
    // _pos again.
    Place* reverse() const override { return clone(); }

private:
    Vec2 _pos;
};

/// Removes the target from its parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true) { return createObject<RemoveSelf>(cleanup); }
    bool init(bool cleanup) {
        _cleanup = cleanup;
        return true;
    }
    void update(float t) override;
    RemoveSelf* clone() const override { return create(_cleanup); }
    // Does not put the node back: the reverse removes it too, with the same clean-up choice.
    RemoveSelf* reverse() const override { return clone(); }

private:
    bool _cleanup = true;
};

}  // namespace sky
