#pragma once
// The host's exit dialog as the game sees it through HostBridge: "showExit" opens it, and the
// answer calls the game's native "gameExit" (leave) or "CancleGameExit" (stay).

namespace sky {

class ExitDialog {
public:
    /// Registers "showExit" on the bridge; the dialog is then pending until answered.
    void install();
    void uninstall();
    bool isPending() const { return _pending; }
    /// Times "showExit" was called.
    int timesShown() const { return _shown; }
    /// Calls the game's answer. False (and one log line) when no dialog is pending or the game
    /// has no such native method.
    bool answer(bool leave);

private:
    bool _pending = false;
    int _shown = 0;
};

}  // namespace sky
