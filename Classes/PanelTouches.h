#pragma once
// Full-screen panels take every touch that reaches them, so nothing beneath reacts.

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

/// Registers a swallowing one-finger listener on `panel` that hands each touch to the panel's own
/// onTouchBegan / onTouchMoved / onTouchEnded. The listener lives and dies with the panel.
template <class Panel>
void ListenToTouches(Panel* panel) {
    sky::EventListenerTouchOneByOne* listener = sky::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [panel](sky::Touch* t, sky::Event* e) { return panel->onTouchBegan(t, e); };
    listener->onTouchMoved = [panel](sky::Touch* t, sky::Event* e) { panel->onTouchMoved(t, e); };
    listener->onTouchEnded = [panel](sky::Touch* t, sky::Event* e) { panel->onTouchEnded(t, e); };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               panel);
}
