/*
 * Tracks whether the exit dialog is open and sends its answer to the game by name.
 */
#include "engine/platform/ExitDialog.h"

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"

namespace sky {

void ExitDialog::install() {
    // The callback holds `this`, so uninstall() has to run before this object is destroyed.
    HostBridge::registerStatic("showExit", [this] {
        _pending = true;
        ++_shown;
    });
}

void ExitDialog::uninstall() {
    HostBridge::registerStatic("showExit", nullptr);
    _pending = false;
}

bool ExitDialog::answer(bool leave) {
    if (!_pending) {
        log(LogPriority::Warn, "host", "exit dialog answer '%s' ignored: no dialog is open",
            leave ? "confirm" : "cancel");
        return false;
    }
    // Cleared first, so a native method that reopens the dialog leaves it pending.
    _pending = false;
    const char* method = leave ? "gameExit" : "CancleGameExit";
    if (!HostBridge::callNative(method)) {
        log(LogPriority::Warn, "host", "the game has no native method %s", method);
        return false;
    }
    return true;
}

}  // namespace sky
