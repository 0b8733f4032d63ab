#pragma once
// Input from code (replays, autoplay, tests) on the same road as the desktop mouse: one finger,
// id 0, in design units with the origin at the bottom left.
//
// A press outside the design area is ignored (a click on a letterbox bar starts nothing);
// moves and the release of a press that started inside are clamped to the design area, so a
// drag that leaves the area still ends. A second press while the finger is down, and moves or
// releases without a press, are ignored.

namespace sky {

enum class InjectedTouch { Down, Move, Up };

/// Dispatches at once through the director's event dispatcher. Returns false when ignored.
bool injectTouch(InjectedTouch phase, float x, float y);
/// The back key (Escape, Android back), sent as a key release with code 6.
void injectBackKey();
/// True while the injected finger is down.
bool isInjectedTouchDown();
/// Cancels a finger that is down (a cancelled touch at its last position); used when the
/// window loses focus mid-drag.
void releaseInjectedTouch();

}  // namespace sky
