// The Skyrend binary: the game library's application object, run by the engine's host loop.
#include <memory>

#include "engine/core/Application.h"
#include "engine/platform/AppRunner.h"

int main(int argc, char** argv)
{
#ifdef SKYREND_DEFAULT_RESOURCES
    sky::setDefaultResourceRoot(SKYREND_DEFAULT_RESOURCES);
#endif
    std::unique_ptr<sky::Application> app(skyrendCreateApplication());
    return sky::runApplication(*app, argc, argv);
}
