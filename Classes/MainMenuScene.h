#pragma once

#include "SceneLayer.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

/// The menu scene's root layer: the menu music, the plain scrolling background and the one panel
/// shown at a time (the button layer first). The back key opens the host's exit dialog.
class MainMenuScene : public SceneLayer {
public:
    static sky::Scene* createScene();
    static MainMenuScene* create() { return sky::createObject<MainMenuScene>(); }

    bool init() override;
};

/// The menu scene's one way of changing panels: `current` leaves its parent (its actions,
/// timers and listeners end with it) and a new `Panel` takes its place at z-order 20, untagged.
/// Safe to call from a handler that runs on `current` or one of its children.
template <class Panel>
Panel* SwitchPanel(sky::Node* current) {
    sky::RefPtr<sky::Node> keep(current);
    sky::Node* parent = current->getParent();
    if (!parent) return nullptr;  // already switched away by an earlier press
    parent->removeChild(current, true);
    Panel* next = Panel::create();
    if (!next) {
        SKY_ERROR_LINE();
        return nullptr;
    }
    parent->addChild(next, 20);
    return next;
}
