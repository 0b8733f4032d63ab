/*
 * Keeps the process-wide pointer to the one application object, set by its constructor and cleared
 * by its destructor, and a seed override that needs no instance and outlives it.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"

namespace sky {

namespace {
Application* g_app = nullptr;
std::optional<long> g_seed;
}  // namespace

Application::Application() {
    SKY_ASSERT(g_app == nullptr, "a second Application was created");
    g_app = this;
}

Application::~Application() {
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

std::optional<long> Application::seedOverride() { return g_seed; }

void Application::setSeedOverride(std::optional<long> seed) { g_seed = seed; }

}  // namespace sky
