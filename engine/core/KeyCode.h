#pragma once

namespace sky {

/// Key codes as the game sees them (plain ints). The platform maps its keys onto these; letters
/// and digits use their ASCII codes (letters in lower case). Game-pad buttons arrive as keys too.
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
        PadA = 300,
        PadB = 301,
        PadX = 302,
        PadY = 303,
        PadStart = 304,
        PadUp = 305,
        PadDown = 306,
        PadLeft = 307,
        PadRight = 308,
    };
};

}  // namespace sky
