#pragma once

#include "engine/core/Event.h"
#include "engine/core/Layer.h"

/// Base of the two full-screen scene layers: the back key opens the host's exit dialog.
class SceneLayer : public sky::Layer {
public:
    ~SceneLayer() override;
    void update(float dt) override;
    bool init() override;
    virtual void onKeyReleased(int keyCode, sky::Event* event);
};

/// Pauses the game and asks the host to show its exit dialog.
void showExit();

/// The host's two answers, registered as natives of the host bridge at start-up.
void gameExit();
void CancleGameExit();
/// Registers the two answers with the host bridge (done once by the application).
void registerExitAnswers();
