#pragma once
// The engine's showcase (`--scene demo`): atlas sprites, a label, a menu, a progress bar, an
// inverted clipping hole, an armature and a sprite rotated about three axes.

namespace sky {

class Scene;

/// Tags of the demo's parts, for tests and state dumps.
enum DemoTag {
    kDemoTitle = 1,
    kDemoShip = 2,
    kDemoStar = 3,
    kDemoMenu = 4,
    kDemoBar = 5,
    kDemoHole = 6,
    kDemoArmature = 7,
    kDemoCard = 8,
    kDemoStatus = 9,
};

/// Null only when the engine cannot create a scene at all.
Scene* createDemoScene();
/// Adds "demo" to the SceneRegistry.
void registerDemoScene();

}  // namespace sky
