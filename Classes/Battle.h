#pragma once

#include <array>

#include "CraftKinds.h"

class FightLayer;

namespace sky {
class Node;
}

/// The wiring of the battle being fought: the layer the live lists put their objects on, the HUD
/// and the craft launched. One per process. `begin` binds a new battle; `end` is the only way one
/// is torn down, whichever exit the player takes. The end clears layer pointers and lists only:
/// the battle's numbers (the profile's, the launch counts) stay readable until the next begin.
class Battle {
public:
    static Battle& current();

    /// Binds the controllers to `layer` (they drop what an earlier battle left) and takes `hud`.
    void begin(sky::Node* layer, FightLayer* hud);
    /// Every live enemy back to its pool, every bullet, pickup and meteorite gone, the HUD deaf,
    /// and no layer left to spawn on. Craft flying their entrance stay listed. Safe to repeat.
    void end();
    /// `end`, when `layer` is the one this battle runs on (a layer leaving the scene).
    void endOn(const sky::Node* layer);
    /// Forgets `hud` when it is this battle's (a HUD that goes while the battle runs).
    void forgetHud(const FightLayer* hud);

    bool isLive() const { return m_Layer != nullptr; }
    sky::Node* layer() const { return m_Layer; }
    FightLayer* hud() const { return m_Hud; }
    /// The HUD's slot, read through `GameLayer::m_FightLayer`.
    FightLayer* const& hudSlot() const { return m_Hud; }
    /// A HUD for panels shown without a battle layer.
    void setHud(FightLayer* hud) { m_Hud = hud; }

    void countLaunch(int kind);
    /// Craft of `kind` launched by the wave director since the last begin (0 for no craft kind).
    int launched(int kind) const;

private:
    Battle() = default;

    sky::Node* m_Layer = nullptr;  // owned by the scene graph
    FightLayer* m_Hud = nullptr;   // owned by the scene graph
    std::array<int, kCraftKindCount> m_Launched{};
};
