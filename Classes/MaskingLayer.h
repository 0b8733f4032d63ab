#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Vec2.h"
#include "engine/core/Event.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"

/// The first-time guide: darkens the screen but for one hole over the control to press, points
/// at it, and takes every touch. Only a touch inside the hole does anything: what that control
/// would do (kind 0 menu start, 1 settlement restart, 2 item button, 3 shop details, 4 shop start).
class MaskingLayer : public sky::Layer {
public:
    /// Null when the layer cannot initialise. The opener adds it at z-order 1000.
    static MaskingLayer* create(int kind);
    MaskingLayer() { ++s_Live; }
    ~MaskingLayer() override { --s_Live; }
    /// How many guides exist, shown or not: the bot looks for one only while there is any.
    static int liveCount() { return s_Live; }

    bool init() override;

    int getKind() const { return m_Kind; }
    /// The hole (and the touch area), edges included, in the overlay's space.
    sky::Rect getTouchArea() const;

private:
    static inline int s_Live = 0;
    bool onTouchBegan(sky::Touch* touch, sky::Event* event);
    void act();

    int m_Kind = 0;
    sky::Vec2 m_Centre;
    int m_HalfWidth = 0;
    int m_HalfHeight = 0;
    // A second tap before a scene replacement takes effect would build a second battle.
    bool m_Done = false;
};
