#pragma once

#include "engine/base/Create.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

/// The first scene: one of the five loading pictures while the menu's and the battle's assets
/// are preloaded, then the main menu through a zoom-flip.
class LoadingScene : public sky::Layer {
public:
    static sky::Scene* createScene();
    static LoadingScene* create() { return sky::createObject<LoadingScene>(); }

    bool init() override;

    void InitBk();
    /// Safe to run again: sounds and particles load once per process, the caches ignore
    /// repeats and the pending move to the menu stays as it is.
    void LoadingResource();
    void LoadingMusic();
    void LoadingPic();
    void LoadingParticle();
    void GotoNextScene();
    void RunNextScene(float dt);

    /// Process-wide: the sounds have been preloaded; the particle step has run.
    static bool audioloaded;
    static bool particleloaded;
};
