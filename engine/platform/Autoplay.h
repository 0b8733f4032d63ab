#pragma once
// A hook through which the game can drive itself (`--autoplay`): the host calls it before each
// frame's input and update, and the hook feeds touches with injectTouch.

#include <functional>

namespace sky {

/// Called with the number of the frame about to run (0 for the first).
using AutoplayHook = std::function<void(int frame)>;

/// The host calls the hook only when `--autoplay` was given; setting it is always safe.
void setAutoplayHook(AutoplayHook hook);
const AutoplayHook& getAutoplayHook();

/// True when the run was started with `--autoplay`.
bool isAutoplayEnabled();
void setAutoplayEnabled(bool on);

}  // namespace sky
