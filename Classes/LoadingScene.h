#pragma once

#include "engine/Sky.h"

/// The first scene: one of the five loading pictures, then the next scene after 1.0 s.
class LoadingScene : public sky::Layer {
public:
    static sky::Scene* createScene();
    static LoadingScene* create() { return sky::createObject<LoadingScene>(); }

    bool init() override;

    void InitBk();
    void RunNextScene(float dt);
};
