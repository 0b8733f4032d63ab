#pragma once
// The picture a desktop window shows as its icon, handed over by the program that has it.

#include <cstdint>

struct SDL_Window;

namespace sky {

/// `rgba`: size x size straight RGBA pixels, top row first; must live as long as the program.
void setWindowIcon(const unsigned char* rgba, int size);

/// Gives `window` the icon set above; nothing when none was set.
void applyWindowIcon(SDL_Window* window);

}  // namespace sky
