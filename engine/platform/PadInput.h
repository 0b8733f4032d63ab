#pragma once
// The game pad's left stick as the game reads it each frame. Buttons arrive as keys
// (KeyCode::PadA ...); the stick is a level, not an event, so it is kept here.

#include "engine/base/Vec2.h"

namespace sky {

/// The stick after its dead zone: each axis -1..1, y up; (0, 0) when centred or no pad.
Vec2 padStick();
void setPadStick(float x, float y);

/// Raw axes (-32768..32767, y down as the pad reports it) to a stick value: inside the radial
/// dead zone (a quarter of the travel) it is (0, 0); beyond, the length grows from 0 to 1, so
/// a small push flies slowly. Rounded to 1/100 so a resting hand does not flood recordings.
Vec2 stickFromAxes(int rawX, int rawY);

}  // namespace sky
