#pragma once
// The desktop's keyboard and game pads as game input: SDL events become the events a recording
// holds (engine key codes, pad buttons as keys, the stick after its dead zone), so a live run and
// its replay hand the game the same thing. Pads are opened as they are plugged in.

#include <map>
#include <set>
#include <vector>

#include "engine/platform/Replay.h"

union SDL_Event;

namespace sky {

class DesktopInput {
public:
    struct Result {
        std::vector<ReplayEvent> events;  ///< to apply in order (frame left 0)
        bool toggleFullscreen = false;    ///< F11 or Alt+Enter
        bool padLost = false;             ///< a pad went away (its held buttons are released)
    };

    DesktopInput() = default;
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    Result translate(const SDL_Event& event);
    /// Releases every held key, pad button and the stick (the window lost focus).
    std::vector<ReplayEvent> releaseAll();
    /// Closes the open pads (before SDL shuts down).
    void closePads();
    size_t openPads() const { return _pads.size(); }

private:
    void key(const SDL_Event& e, Result& out);
    void pad(const SDL_Event& e, Result& out);
    void releasePad(std::vector<ReplayEvent>& out);

    std::map<int, void*> _pads;  ///< SDL_GameController by joystick instance id
    std::set<int> _heldKeys;
    std::set<int> _heldPad;
    int _rawX = 0, _rawY = 0;
    float _stickX = 0, _stickY = 0;
};

/// The engine key code of an SDL key, 0 for keys the game does not hear.
int engineKeyCode(int sdlKey);

}  // namespace sky
