/*
 * Turns scripted input into dispatcher events for a single finger. One file-wide record says
 * whether that finger is down and where it last was; the touch calls check it first, so listeners
 * see a press, its moves and then one end or cancel. Positions are fitted to the visible design
 * area as it is at that call.
 */
#include "engine/platform/TouchInjection.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"

namespace sky {
namespace {

struct Finger {
    bool down = false;
    Vec2 last;
};

Finger finger;

Rect designArea() {
    auto* d = Director::getInstance();
    return Rect(d->getVisibleOrigin(), d->getVisibleSize());
}

Vec2 clampToArea(Vec2 p) {
    Rect a = designArea();
    return Vec2(std::clamp(p.x, a.getMinX(), a.getMaxX()), std::clamp(p.y, a.getMinY(), a.getMaxY()));
}

void dispatch(TouchPhase phase, Vec2 p) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p);
}

}  // namespace

bool injectTouch(InjectedTouch phase, float x, float y) {
    Vec2 p(x, y);
    switch (phase) {
        case InjectedTouch::Down:
            if (finger.down || !designArea().containsPoint(p)) return false;
            // Set before dispatching, so a listener that calls back in already finds the finger
            // down.
            finger = {true, p};
            dispatch(TouchPhase::Began, p);
            return true;
        case InjectedTouch::Move:
            if (!finger.down) return false;
            finger.last = clampToArea(p);
            dispatch(TouchPhase::Moved, finger.last);
            return true;
        case InjectedTouch::Up:
            if (!finger.down) return false;
            finger = {false, clampToArea(p)};
            dispatch(TouchPhase::Ended, finger.last);
            return true;
    }
    return false;
}

void injectBackKey() { Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(KeyCode::Back); }

bool isInjectedTouchDown() { return finger.down; }

void releaseInjectedTouch() {
    if (!finger.down) return;
    // Cleared first, so a listener that releases again during the cancel causes no second one.
    finger.down = false;
    dispatch(TouchPhase::Cancelled, finger.last);
}

}  // namespace sky
