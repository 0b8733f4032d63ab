/*
 * Declares the actions that change a node over a duration. Each keeps two sorts of state:
 * parameters set by init(), which clone() passes to a new action, and, where needed, start values
 * read from the node when the action starts. The "by" types store a relative change and can
 * reverse it; the "to" types store a goal and reverse to a copy, except that FadeIn and FadeOut
 * swap. MoveTo and ScaleBy build on their base's update() and adjust only what it works from, in
 * begin().
 */
#pragma once
#include <cstdint>
#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"
#include "engine/core/Action.h"

namespace sky {

/// Moves by a fixed offset from wherever the target is at its first step.
class MoveBy : public ActionInterval {
    // Lets ActionDispatch, which does the work of update(), read the protected fields directly.
    friend struct ActionDispatch;

public:
    static MoveBy* create(float duration, const Vec2& delta) { return createObject<MoveBy>(duration, delta); }
    bool init(float duration, const Vec2& delta);
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    void begin() override;
    // A parameter in MoveBy, but in MoveTo a value that begin() works out anew from the node's
    // position.
    Vec2 _delta;
    Vec2 _start;
};

// Moves to a fixed position by turning it into an offset in begin(), then using the update() of
// MoveBy unchanged.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& pos) { return createObject<MoveTo>(duration, pos); }
    bool init(float duration, const Vec2& pos);
    MoveTo* clone() const override;
    /// Not reversible: a copy.
    MoveTo* reverse() const override { return clone(); }

protected:
    void begin() override;

private:
    // Kept apart from _delta, which depends on where the node started; clone() needs the
    // destination itself.
    Vec2 _end;
};

// Scales each axis from its value at the start to a given value.
class ScaleTo : public ActionInterval {
    friend struct ActionDispatch;

public:
    static ScaleTo* create(float duration, float s) { return createObject<ScaleTo>(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy) {
        return createObject<ScaleTo>(duration, sx, sy);
    }
    bool init(float duration, float sx, float sy);
    void update(float t) override;
    ScaleTo* clone() const override;
    // The starting scale belongs to one run and is not used here: the reverse heads for the same
    // end scale.
    ScaleTo* reverse() const override { return clone(); }

protected:
    void begin() override;
    // Fixed by init() in a ScaleTo, but overwritten by begin() in a ScaleBy.
    float _endX = 1.f, _endY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

/// Multiplies the starting scale.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s) { return createObject<ScaleBy>(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy) {
        return createObject<ScaleBy>(duration, sx, sy);
    }
    bool init(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    void begin() override;

private:
    // The factors as given. They cannot be read back from _endX and _endY, which begin() replaces
    // with products, so clone() and reverse() use these.
    float _byX = 1.f, _byY = 1.f;
};

/// Turns to an angle by the shorter way (plain), or each axis to its angle (three-axis).
class RotateTo : public ActionInterval {
    friend struct ActionDispatch;

public:
    static RotateTo* create(float duration, float degrees) {
        return createObject<RotateTo>(duration, degrees);
    }
    static RotateTo* create(float duration, const Vec3& degrees) {
        return createObject<RotateTo>(duration, degrees);
    }
    bool init(float duration, float degrees);
    bool init(float duration, const Vec3& degrees);
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return clone(); }

protected:
    void begin() override;

private:
    // Set by whichever init() ran. It decides whether x and y turn at all and which create() a
    // clone uses.
    bool _is3D = false;
    Vec3 _end;
    Vec3 _start;
    // Signed turn per axis from _start, worked out in begin(). Each part lies in (-180, 180], so
    // the way round is settled once and not at each update.
    Vec3 _diff;
};

/// Turns by an angle (plain, clockwise) or by angles about each axis.
class RotateBy : public ActionInterval {
    friend struct ActionDispatch;

public:
    static RotateBy* create(float duration, float degrees) {
        return createObject<RotateBy>(duration, degrees);
    }
    static RotateBy* create(float duration, const Vec3& degrees) {
        return createObject<RotateBy>(duration, degrees);
    }
    bool init(float duration, float degrees);
    bool init(float duration, const Vec3& degrees);
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    void begin() override;

private:
    bool _is3D = false;
    // Signed and not reduced to one turn, unlike the difference in RotateTo. A plain turn uses z
    // alone.
    Vec3 _delta;
    Vec3 _start;
};

/// Opacity from its value at the start to a target value.
class FadeTo : public ActionInterval {
    friend struct ActionDispatch;

public:
    static FadeTo* create(float duration, uint8_t opacity) { return createObject<FadeTo>(duration, opacity); }
    bool init(float duration, uint8_t opacity);
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return clone(); }

protected:
    void begin() override;
    // The goal, as a byte from 0 to 255; _from is overwritten by begin(), so its default is not
    // where a fade starts.
    uint8_t _to = 255;
    uint8_t _from = 255;
};

// Fades to 255 from whatever the opacity is at the start. It does not set the node to 0 first, so
// a node already at 255 shows no change.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration) { return createObject<FadeIn>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override { return create(_duration); }
    // Returns FadeTo because FadeOut is a sibling, not a subclass, of FadeIn.
    FadeTo* reverse() const override;
};

// Fades to 0. Its reverse goes to 255, not to the earlier opacity: a node that faded out from 100
// comes back at 255.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration) { return createObject<FadeOut>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override { return create(_duration); }
    FadeTo* reverse() const override;
};

/// Colour from its value at the start to a target colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color) {
        return createObject<TintTo>(duration, color);
    }
    bool init(float duration, const Color3B& color);
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override { return clone(); }

protected:
    void begin() override;

private:
    Color3B _to;
    // Read from the node by begin(); update() blends each channel from here to _to, so it must be
    // set before the first blend.
    Color3B _from;
};

/// Toggles visibility `times` times over the duration; restores the original visibility at stop.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times) { return createObject<Blink>(duration, times); }
    bool init(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }

private:
    // Number of hidden-then-visible cycles over the duration; init() turns zero or less into 1.
    int _times = 1;
    // The node's visibility when the action started. stop() writes it back, so a node hidden
    // beforehand ends hidden.
    bool _originalVisible = true;
};

/// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration) { return createObject<DelayTime>(duration); }
    bool init(float duration) {
        // There is no update() here: the action changes nothing on the node and just lets its
        // duration pass.
        setKindIfExactly<DelayTime>(ActionKind::Delay);
        return initWithDuration(duration);
    }
    DelayTime* clone() const override { return create(_duration); }
    DelayTime* reverse() const override { return clone(); }
};

}  // namespace sky
