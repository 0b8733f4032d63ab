#pragma once

#include "engine/Sky.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ProgressTimer.h"

/// The revive panel: a 3 s chance to spend a revive item. Stand-in: a dark layer, one button.
class RebornLayer : public sky::LayerColor {
public:
    static RebornLayer* create() { return sky::createObject<RebornLayer>(); }

    bool init() override;
    void reLive_callback();
    /// The countdown ran out: the battle ends and the settlement opens.
    void rebornEnd();

private:
    sky::ProgressTimer* m_Bar = nullptr;
    int m_Percent = 100;
};
