// The Skyrend binary: the game library's application object, run by the engine's host loop.
#include <memory>

#include "engine/core/Application.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/WindowIcon.h"

extern const unsigned char kSkyrendWindowIcon[];
extern const int kSkyrendWindowIconSize;

int main(int argc, char** argv) {
#ifdef SKYREND_BUILD_RESOURCES
    sky::setBuildTree(SKYREND_BUILD_PROGRAM_DIR, SKYREND_BUILD_RESOURCES);
#endif
    sky::setWindowIcon(kSkyrendWindowIcon, kSkyrendWindowIconSize);
    std::unique_ptr<sky::Application> app(skyrendCreateApplication());
    return sky::runApplication(*app, argc, argv);
}
