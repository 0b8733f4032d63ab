#pragma once

#include "SceneLayer.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

class FightLayer;

/// The battle scene's root layer: background, play field and HUD; handles the player's death.
class HelloWorld : public SceneLayer {
public:
    static sky::Scene* createScene();
    static HelloWorld* create() { return sky::createObject<HelloWorld>(); }

    bool init() override;
    void onExit() override;
    /// The back key does nothing in a battle, whatever panel is shown over it.
    void onKeyReleased(int keyCode, sky::Event* event) override;
    void ShowGameOver(sky::Ref* sender);
    /// Ends the battle 0.1 s later.
    void dietest(sky::Ref* sender);
    /// Ends the battle; runs once (nothing happens when the battle is already over).
    void dietest(float dt);

    FightLayer* getFightLayer() const { return m_pFightLayer; }

private:
    FightLayer* m_pFightLayer = nullptr;  // owned by the scene graph
};

/// Tears the battle down and opens the settlement on `sceneLayer` (shared with the revive panel,
/// which passes itself as `leaving` to be taken off the scene once the HUD has gone quiet).
void EndBattleOn(sky::Node* sceneLayer, sky::Node* leaving = nullptr);
