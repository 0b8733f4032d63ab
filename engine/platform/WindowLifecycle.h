#pragma once
// Turns window events into the app's background and foreground hooks. The app is in the
// background while its window is minimised or unfocused; each event reports whether that state
// changed, so minimising (which also loses focus) runs the hook once, and so does restoring.

namespace sky {

class WindowLifecycle {
public:
    enum class Change { None, EnterBackground, EnterForeground };

    Change minimized() { return update(minimized_ = true, focused_); }
    Change restored() { return update(minimized_ = false, focused_); }
    Change focusLost() { return update(minimized_, focused_ = false); }
    Change focusGained() { return update(minimized_, focused_ = true); }
    /// The system says the app left or came back (mobile platforms).
    Change systemBackground(bool background) {
        minimized_ = background;
        focused_ = !background;
        return update(minimized_, focused_);
    }
    bool inBackground() const { return background_; }

private:
    Change update(bool minimized, bool focused) {
        bool background = minimized || !focused;
        if (background == background_) return Change::None;
        background_ = background;
        return background ? Change::EnterBackground : Change::EnterForeground;
    }

    bool minimized_ = false;
    bool focused_ = true;
    bool background_ = false;
};

}  // namespace sky
