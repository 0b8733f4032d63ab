#pragma once
// The program's icon: the player's first plane on a sky tile, in the sizes desktops ask for.
#include "Catalog.h"

#include <string>

namespace artgen {

/// Writes DIR/hicolor/NxN/apps/skyrend.png for N = 16 ... 512 and DIR/window-icon.rgba, the
/// 64 x 64 icon as straight RGBA rows for the window. False (and `error` set) on failure.
bool writeIcons(const Catalog& catalog, const std::string& dir, std::string& error);

}  // namespace artgen
