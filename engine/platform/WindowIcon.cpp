/*
 * Holds a borrowed pointer to the icon's pixels until a window is there to receive them; setting
 * another icon later does not reach windows already served.
 */
#include "engine/platform/WindowIcon.h"

#include <SDL.h>

namespace sky {
namespace {

const unsigned char* iconPixels = nullptr;
int iconSize = 0;

}  // namespace

void setWindowIcon(const unsigned char* rgba, int size) {
    iconPixels = rgba;
    iconSize = size;
}

void applyWindowIcon(SDL_Window* window) {
    if (!window || !iconPixels || iconSize <= 0) return;
    // SDL copies the pixels; the surface only borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(iconPixels), iconSize, iconSize, 32, iconSize * 4, SDL_PIXELFORMAT_RGBA32);
    // Without a surface the window keeps the icon it has.
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace sky
