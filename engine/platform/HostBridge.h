#pragma once
// The border between the game and the app that hosts it. The game calls the host's static
// methods by name ("showExit"); the host answers through the game's native methods by name
// ("gameExit", "CancleGameExit"). Either side may be absent: calls then report false.

#include <functional>
#include <string>

namespace sky {

/// The game's native method a desktop host calls when its window comes back after losing focus
/// (or a game pad goes away): the game pauses a running battle if it wants to.
inline constexpr const char* kAutoPauseNative = "focusPause";

class HostBridge {
public:
    using Method = std::function<void()>;

    /// Game side: calls the host's static method. False when the host has no such method.
    static bool callStaticVoid(const std::string& name);
    /// Host side: installs (or, with an empty function, removes) a static method.
    static void registerStatic(const std::string& name, Method fn);

    /// Game side: installs (or, with an empty function, removes) a native method.
    static void registerNative(const std::string& name, Method fn);
    /// Host side: calls the game's native method. False when the game has no such method.
    static bool callNative(const std::string& name);

    static bool hasStatic(const std::string& name);
    static bool hasNative(const std::string& name);
    /// Forgets every method on both sides (tests, host shutdown).
    static void reset();
};

}  // namespace sky
