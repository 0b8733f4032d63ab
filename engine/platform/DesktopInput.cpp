/*
 * Turns SDL keyboard and controller events into ReplayEvent values and keeps the state needed to
 * report changes rather than raw input. translate() hands each event to key() or pad(), which
 * append to a Result the caller applies in order. Two sets of held codes pair presses with
 * releases: a KeyDown goes out when its code enters a set, a KeyUp when it leaves. releaseAll()
 * empties both sets and centres the stick, so a physical release that arrives later finds nothing
 * to remove and sends nothing.
 */
#include "engine/platform/DesktopInput.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/core/KeyCode.h"
#include "engine/platform/PadInput.h"

namespace sky {
namespace {

ReplayEvent event(ReplayEvent::Type type, int code = 0) {
    ReplayEvent e;
    e.type = type;
    e.code = code;
    return e;
}

// 0 stands for a button without a mapping; pad() drops it before it can reach the held set.
int padButtonCode(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::PadRight;
        default:
            return 0;
    }
}

}  // namespace

// Both Enter keys share one code, so holding the two together gives a single KeyDown, and the
// first one let go gives the KeyUp.
int engineKeyCode(int sdlKey) {
    switch (sdlKey) {
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            break;
    }
    if ((sdlKey >= SDLK_a && sdlKey <= SDLK_z) || (sdlKey >= SDLK_0 && sdlKey <= SDLK_9))
        return sdlKey;  // SDL's codes for these are their lower-case ASCII, as the engine's
    return 0;
}

// The map holds raw handles, so those still open must be closed here; after an explicit
// closePads() it is empty and this does nothing.
DesktopInput::~DesktopInput() { closePads(); }

DesktopInput::Result DesktopInput::translate(const SDL_Event& e) {
    Result out;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e, out);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            pad(e, out);
            break;
        default:
            break;
    }
    return out;
}

void DesktopInput::key(const SDL_Event& e, Result& out) {
    const SDL_Keysym& k = e.key.keysym;
    if (e.type == SDL_KEYUP) {
        // Back is reported on release alone. engineKeyCode() gives 0 for both keys, so their press
        // sends nothing and they never enter the held set.
        if (k.sym == SDLK_ESCAPE || k.sym == SDLK_AC_BACK) {
            out.events.push_back(event(ReplayEvent::Type::KeyBack));
            return;
        }
        int code = engineKeyCode(k.sym);
        // The erase fails for a key whose press was not reported, such as the Enter of Alt+Enter,
        // or one that releaseAll() has already let go.
        if (code && _heldKeys.erase(code)) out.events.push_back(event(ReplayEvent::Type::KeyUp, code));
        return;
    }
    // Must come before the fullscreen test, or holding F11 would keep flipping the window. It also
    // stops a key still down after releaseAll() from being pressed again by its own repeats.
    if (e.key.repeat) return;
    bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
    if (k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT))) {
        out.toggleFullscreen = true;
        return;
    }
    int code = engineKeyCode(k.sym);
    if (code && _heldKeys.insert(code).second) out.events.push_back(event(ReplayEvent::Type::KeyDown, code));
}

void DesktopInput::pad(const SDL_Event& e, Result& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                log(LogPriority::Warn, "host", "cannot open game pad %d: %s", e.cdevice.which,
                    SDL_GetError());
                return;
            }
            // In the added event `which` is a device index; the removed, button and axis events
            // carry the instance id, so the map is keyed by that.
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (_pads.count(id)) {
                SDL_GameControllerClose(pad);  // already open: SDL opens a reference each time
                return;
            }
            _pads[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            log(LogPriority::Info, "host", "game pad connected: %s", name ? name : "unnamed");
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = _pads.find(e.cdevice.which);
            if (it == _pads.end()) return;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            _pads.erase(it);
            log(LogPriority::Info, "host", "game pad disconnected");
            // Held buttons and stick position are kept once for all pads, not per pad, so losing
            // one pad releases whatever any of them held.
            releasePad(out.events);
            out.padLost = true;
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int code = padButtonCode(e.cbutton.button);
            if (!code || !_pads.count(e.cbutton.which)) return;
            // Only a change of the set makes an event: a second down for a held code, or an up for
            // one not held, is dropped.
            if (e.type == SDL_CONTROLLERBUTTONDOWN ? _heldPad.insert(code).second : _heldPad.erase(code) > 0)
                out.events.push_back(event(e.type == SDL_CONTROLLERBUTTONDOWN ? ReplayEvent::Type::KeyDown
                                                                              : ReplayEvent::Type::KeyUp,
                                           code));
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!_pads.count(e.caxis.which)) return;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                _rawX = e.caxis.value;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                _rawY = e.caxis.value;
            else
                return;
            // An axis event carries one axis, so the last raw value of the other is kept and both
            // are converted together.
            Vec2 stick = stickFromAxes(_rawX, _rawY);
            // Raw movement that converts to the same position sends nothing.
            if (stick.x == _stickX && stick.y == _stickY) return;
            _stickX = stick.x;
            _stickY = stick.y;
            ReplayEvent moved = event(ReplayEvent::Type::PadStick);
            moved.x = stick.x;
            moved.y = stick.y;
            out.events.push_back(moved);
            return;
        }
        default:
            return;
    }
}

void DesktopInput::releasePad(std::vector<ReplayEvent>& out) {
    for (int code : _heldPad) out.push_back(event(ReplayEvent::Type::KeyUp, code));
    _heldPad.clear();
    // The raw axes are cleared too; otherwise the next event for one axis would be combined with
    // an old value of the other.
    _rawX = _rawY = 0;
    if (_stickX != 0 || _stickY != 0) {
        _stickX = _stickY = 0;
        out.push_back(event(ReplayEvent::Type::PadStick));
    }
}

std::vector<ReplayEvent> DesktopInput::releaseAll() {
    std::vector<ReplayEvent> out;
    for (int code : _heldKeys) out.push_back(event(ReplayEvent::Type::KeyUp, code));
    _heldKeys.clear();
    releasePad(out);
    return out;
}

// Sends no release events and leaves the held sets alone; a caller that needs the KeyUps takes
// them from releaseAll().
void DesktopInput::closePads() {
    for (auto& [id, pad] : _pads) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    _pads.clear();
}

}  // namespace sky
