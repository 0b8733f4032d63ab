#pragma once
// The demo scene's pictures, atlas and armature, drawn in code and written once per process to a
// temporary folder so that they go through the same loaders as the game's files.

#include <string>

namespace sky {

struct DemoAssets {
    std::string folder;      ///< absolute, with a trailing '/'
    std::string atlasPlist;  ///< frames "demo_ship.png" and "demo_star.png"
    std::string button;
    std::string buttonPressed;
    std::string bar;
    std::string card;
    std::string armatureFile;  ///< the armature "demo_fx", one looping movement "demo_fx"
    bool ok = false;
};

/// Writes the files on the first call (removed at process exit). `ok` is false, with one log
/// line, when the folder cannot be written; the demo then shows placeholders.
const DemoAssets& demoAssets();

}  // namespace sky
