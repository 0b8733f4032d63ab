#pragma once

#include "engine/base/Create.h"
#include "engine/core/Event.h"
#include "engine/core/Touch.h"
#include "engine/render/LayerColor.h"

namespace sky {
class ProgressTimer;
}

/// The revive panel after the player is shot down: a 3 s chance to spend one revive item;
/// when the bar runs out the battle ends and the settlement opens.
class RebornLayer : public sky::LayerColor {
public:
    static RebornLayer* create() { return sky::createObject<RebornLayer>(); }

    bool init() override;
    bool onTouchBegan(sky::Touch* touch, sky::Event* event);
    void onTouchMoved(sky::Touch* touch, sky::Event* event);
    void onTouchEnded(sky::Touch* touch, sky::Event* event);

    /// Spends one revive item and brings the player back; removing the panel stops the countdown.
    void reLive_callback();
    /// The countdown ran out: the battle ends and the settlement opens.
    void rebornEnd();

    sky::ProgressTimer* getBar() const { return m_Bar; }
    int getPercent() const { return m_Percent; }

private:
    sky::ProgressTimer* m_Bar = nullptr;  // owned by the scene graph
    int m_Percent = 100;
};
