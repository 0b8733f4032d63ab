#pragma once

namespace sky {

/// Key codes as the game sees them (plain ints). The platform maps its keys onto these; letters
/// and digits use their ASCII codes.
struct KeyCode {
    enum : int {
        None = 0,
        Pause = 3,
        Back = 6,  ///< Android back, desktop Escape
        Backspace = 7,
        Tab = 8,
        Enter = 35,
        Space = 32,
        Left = 26,
        Right = 27,
        Up = 28,
        Down = 29,
        Menu = 15,
    };
};

}  // namespace sky
