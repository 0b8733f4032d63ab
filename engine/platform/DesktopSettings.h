#pragma once
// What the desktop window remembers between runs (not part of the game's profile): its size,
// position and fullscreen state, and whether losing focus pauses a battle. One small JSON file,
// "desktop.json" in $XDG_CONFIG_HOME/skyrend (else ~/.config/skyrend).

#include <optional>
#include <string>

namespace sky {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(const WindowRect& r) const {
        return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h;
    }
};

struct DesktopSettings {
    std::optional<WindowRect> window;  ///< the last windowed size and position
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;
};

/// The settings file's path; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string desktopSettingsPath();
/// A missing file gives the defaults; a broken one too, with one warning line.
DesktopSettings loadDesktopSettings(const std::string& path);
/// Writes the file (through a temporary file and a rename, creating its folder). False with one
/// warning line when it cannot.
bool saveDesktopSettings(const std::string& path, const DesktopSettings& settings);

/// Where the window goes: `requested` (the size the game asked for, or --window) shrunk to the
/// largest 2:3 size inside `usable` when it does not fit there, centred in it; a remembered
/// window that lies wholly inside `usable` is used as it was. A size from the command line, or
/// no `usable` (no display bounds), gives the requested size, centred by the system (x, y -1).
WindowRect placeWindow(int requestedW, int requestedH, const std::optional<WindowRect>& usable,
                       const DesktopSettings& settings, bool sizeFromCommandLine);

}  // namespace sky
