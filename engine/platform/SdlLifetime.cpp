/*
 * Asks SDL for the program's folder, trimming trailing slashes but keeping a bare "/", and shuts
 * SDL down.
 */
#include "engine/platform/SdlLifetime.h"

#include <SDL.h>

namespace sky {

std::string programDirectory() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    }
    return dir;
}

void quitSdl() { SDL_Quit(); }

}  // namespace sky
