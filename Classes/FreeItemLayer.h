#pragma once

#include <functional>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Event.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"

/// The first-battle gift: a modal panel with one confirm button that swallows every other touch.
class FreeItemLayer : public sky::Layer {
public:
    static FreeItemLayer* create() { return sky::createObject<FreeItemLayer>(); }
    FreeItemLayer() { ++s_Live; }
    ~FreeItemLayer() override { --s_Live; }
    /// How many panels exist, shown or not: the bot looks for one only while there is any.
    static int liveCount() { return s_Live; }

    bool init() override;

    virtual bool onTouchBegan(sky::Touch* touch, sky::Event* event);
    virtual void onTouchMoved(sky::Touch* touch, sky::Event* event);
    virtual void onTouchEnded(sky::Touch* touch, sky::Event* event);

    /// Runs `(target->*selector)(button)` on confirm; the panel does not own `target`.
    template <class T>
    void SetCallFunc(T* target, void (T::*selector)(sky::Ref*)) {
        m_Callback = target && selector
                         ? std::function<void(sky::Ref*)>(
                               [target, selector](sky::Ref* sender) { (target->*selector)(sender); })
                         : nullptr;
    }

    /// The confirm button: the panel leaves, then the callback runs.
    void menuCallback(sky::Ref* sender);

private:
    static inline int s_Live = 0;
    std::function<void(sky::Ref*)> m_Callback;
};
