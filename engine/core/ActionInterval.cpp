/*
 * Implements timed changes to a node's position, scale, rotation, opacity, colour and visibility.
 * init() stores the parameters and the duration; begin() later reads the node's current value as
 * the start, so an action made early still works from where the node then is. Move, scale, rotate
 * and fade hand each update to ActionDispatch, while tint and blink compute theirs here. Copies
 * and reverses are built from the stored parameters, not from the recorded start values.
 */
#include "engine/core/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActionDispatch.h"
#include "engine/core/Node.h"

namespace sky {

namespace {
// Into (-180, 180]: the shorter way round.
float shortestTurn(float from, float to) {
    // fmod keeps the sign of its first argument and stays within a full turn, so one correction is
    // enough. From 350 to 10 gives -340, then 20; from 190 to 10 gives -180, which becomes 180.
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}
}  // namespace

// --- move ---

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    // MoveTo is named as well because its init() ends up here.
    setKindIfExactly<MoveBy, MoveTo>(ActionKind::Move);
    return initWithDuration(duration);
}

void MoveBy::begin() { _start = _target->getPosition(); }

void MoveBy::update(float t) { ActionDispatch::moveUpdate(*this, t); }

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

bool MoveTo::init(float duration, const Vec2& pos) {
    _end = pos;
    // The offset is not known until the node's position is, so it stays zero until begin()
    // computes it.
    return MoveBy::init(duration, Vec2());
}

void MoveTo::begin() {
    // The base must record _start first, as the offset is taken from it: from (10, 0) to (30, 0)
    // gives (20, 0).
    MoveBy::begin();
    _delta = _end - _start;
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

// --- scale ---

bool ScaleTo::init(float duration, float sx, float sy) {
    _endX = sx;
    _endY = sy;
    setKindIfExactly<ScaleTo, ScaleBy>(ActionKind::Scale);
    return initWithDuration(duration);
}

void ScaleTo::begin() {
    _startX = _target->getScaleX();
    _startY = _target->getScaleY();
}

void ScaleTo::update(float t) { ActionDispatch::scaleUpdate(*this, t); }

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

bool ScaleBy::init(float duration, float sx, float sy) {
    _byX = sx;
    _byY = sy;
    // The end values passed here are provisional: begin() replaces them once the starting scale is
    // known.
    return ScaleTo::init(duration, sx, sy);
}

void ScaleBy::begin() {
    // Fills in _startX and _startY, which the products need. A start of 2 scaled by 1.5 ends at 3.
    ScaleTo::begin();
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _byX, _byY); }
// The reciprocal undoes the factor: scaling by 2 and then by 0.5 returns to the first scale.
ScaleBy* ScaleBy::reverse() const { return create(_duration, 1.f / _byX, 1.f / _byY); }

// --- rotate ---

bool RotateTo::init(float duration, float degrees) {
    _end = Vec3(0.f, 0.f, degrees);
    _is3D = false;
    setKindIfExactly<RotateTo>(ActionKind::RotateTo);
    return initWithDuration(duration);
}

bool RotateTo::init(float duration, const Vec3& degrees) {
    _end = degrees;
    _is3D = true;
    setKindIfExactly<RotateTo>(ActionKind::RotateTo);
    return initWithDuration(duration);
}

void RotateTo::begin() {
    _start = _target->getRotation3D();
    // A plain turn gets a zero difference about x and y, whatever _end holds there; only z has an
    // angle to reach.
    _diff = Vec3(_is3D ? shortestTurn(_start.x, _end.x) : 0.f, _is3D ? shortestTurn(_start.y, _end.y) : 0.f,
                 shortestTurn(_start.z, _end.z));
}

void RotateTo::update(float t) { ActionDispatch::rotateUpdate(*this, _diff, t); }

// Picks the overload that matches _is3D, so that a plain turn does not come back as a three-axis
// one with x and y targets of 0.
RotateTo* RotateTo::clone() const { return _is3D ? create(_duration, _end) : create(_duration, _end.z); }

bool RotateBy::init(float duration, float degrees) {
    _delta = Vec3(0.f, 0.f, degrees);
    _is3D = false;
    setKindIfExactly<RotateBy>(ActionKind::RotateBy);
    return initWithDuration(duration);
}

bool RotateBy::init(float duration, const Vec3& degrees) {
    _delta = degrees;
    _is3D = true;
    setKindIfExactly<RotateBy>(ActionKind::RotateBy);
    return initWithDuration(duration);
}

void RotateBy::begin() { _start = _target->getRotation3D(); }

// The angle is passed on as given, without shortestTurn(): a turn of 720 stays 720.
void RotateBy::update(float t) { ActionDispatch::rotateUpdate(*this, _delta, t); }

RotateBy* RotateBy::clone() const { return _is3D ? create(_duration, _delta) : create(_duration, _delta.z); }
RotateBy* RotateBy::reverse() const {
    return _is3D ? create(_duration, _delta * -1.f) : create(_duration, -_delta.z);
}

// --- fade and tint ---

bool FadeTo::init(float duration, uint8_t opacity) {
    _to = opacity;
    setKindIfExactly<FadeTo, FadeIn, FadeOut>(ActionKind::Fade);
    return initWithDuration(duration);
}

void FadeTo::begin() { _from = _target->getOpacity(); }

void FadeTo::update(float t) { ActionDispatch::fadeUpdate(*this, t); }

FadeTo* FadeTo::clone() const { return create(_duration, _to); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

bool TintTo::init(float duration, const Color3B& color) {
    _to = color;
    return initWithDuration(duration);
}

void TintTo::begin() { _from = _target->getColor(); }

void TintTo::update(float t) {
    if (!_target) return;
    // Has to come before the blend, which reads the _from that begin() records.
    beginOnce();
    // Keeps each channel within a byte: 0 to 255 at a progress of 1.2 would give 306, which the
    // cast wraps to 50.
    t = std::clamp(t, 0.f, 1.f);
    auto ch = [t](uint8_t a, uint8_t b) {
        // Rounds rather than truncates: halfway from 0 to 255 is 127.5, stored as 128.
        return static_cast<uint8_t>(std::lround(ActionDispatch::lerp(a, b, t)));
    };
    _target->setColor({ch(_from.r, _to.r), ch(_from.g, _to.g), ch(_from.b, _to.b)});
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

// --- blink ---

bool Blink::init(float duration, int times) {
    // At least one blink, since update() divides by this.
    _times = times > 0 ? times : 1;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at the start, before any update() of this run changes it, so that stop() has the value
    // to put back.
    _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!_target || isDone()) return;
    float slice = 1.f / static_cast<float>(_times);
    // Each slice is hidden for its first half and visible for the rest. With two blinks a slice is
    // 0.5: progress 0.3 leaves 0.3, above 0.25, so visible; 0.6 leaves 0.1, so hidden.
    float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2.f);
}

void Blink::stop() {
    // Restore before the base stop(), while _target is still there to use. This also covers a
    // blink stopped halfway through a hidden part.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(_duration, _times); }

}  // namespace sky
