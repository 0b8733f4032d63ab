#pragma once
// Turns window events into the app's background and foreground hooks. The app is in the
// background while its window is minimised or unfocused; each event reports whether that state
// changed, so minimising (which also loses focus) runs the hook once, and so does restoring.

namespace sky {

class WindowLifecycle {
public:
    enum class Change { None, EnterBackground, EnterForeground };

    Change minimized() { return update(_minimized = true, _focused); }
    Change restored() { return update(_minimized = false, _focused); }
    Change focusLost() { return update(_minimized, _focused = false); }
    Change focusGained() { return update(_minimized, _focused = true); }
    /// The system says the app left or came back (mobile platforms).
    Change systemBackground(bool background) {
        _minimized = background;
        _focused = !background;
        return update(_minimized, _focused);
    }
    bool inBackground() const { return _background; }

private:
    Change update(bool minimized, bool focused) {
        bool background = minimized || !focused;
        if (background == _background) return Change::None;
        _background = background;
        return background ? Change::EnterBackground : Change::EnterForeground;
    }

    bool _minimized = false;
    bool _focused = true;
    bool _background = false;
};

}  // namespace sky
