#pragma once
// Short sounds for the screens: button presses, a purchase, the revive, the player's death and
// the boss's arrival. They play as effects, so the sound switch silences them, and they are not
// preloaded: each loads on its first use.

#include <utility>

#include "engine/base/Ref.h"
#include "engine/render/MenuItem.h"

namespace ScreenSounds {

void button();
void purchase();
void revive();
void playerDown();
void bossArrives();

/// A menu callback that answers the press with the button sound first.
inline sky::MenuCallback clicking(sky::MenuCallback action) {
    return [action = std::move(action)](sky::Ref* sender) {
        button();
        if (action) action(sender);
    };
}

}  // namespace ScreenSounds
