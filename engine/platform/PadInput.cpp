/*
 * Holds the stick value and turns raw pad axes into it.
 */
#include "engine/platform/PadInput.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

Vec2 stick;
constexpr float kDeadZone = 0.25f;

}  // namespace

Vec2 padStick() { return stick; }

void setPadStick(float x, float y) { stick = Vec2(x, y); }

Vec2 stickFromAxes(int rawX, int rawY) {
    float x = std::clamp(float(rawX) / 32767.0f, -1.0f, 1.0f);
    float y = std::clamp(-float(rawY) / 32767.0f, -1.0f, 1.0f);
    float length = std::sqrt(x * x + y * y);
    if (length <= kDeadZone) return Vec2(0, 0);
    // Half travel right: rawX 16384 gives length 0.5, scaled (0.5 - 0.25) / 0.75 = 0.33; a full
    // diagonal, longer than 1, is capped at 1.
    float scaled = std::min(1.0f, (length - kDeadZone) / (1.0f - kDeadZone));
    auto round = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    return Vec2(round(x / length * scaled), round(y / length * scaled));
}

}  // namespace sky
