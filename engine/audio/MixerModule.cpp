/*
 * Loads the mixer module, finds its entry point by name and wraps the backend it opens in an
 * owning pointer. The public overloads differ in the module or settings they pass to openFrom; a
 * null result makes the audio engine fall back to silence.
 */
#include "engine/audio/MixerModule.h"

#include "engine/audio/AudioLog.h"
#include "engine/base/Module.h"

namespace sky {
namespace {

void forwardLog(const char* text) { audioLog("%s", text); }

std::unique_ptr<AudioBackend> openFrom(void* module, const std::string& name, std::string& error,
                                       const MixerSettings& settings = {}) {
    if (!module) {
        audioLog("no audio: cannot load the sound module (%s); the game runs silent", error.c_str());
        return nullptr;
    }
    // The entry is found by name alone, so its real signature must match MixerOpen; the cast
    // checks nothing.
    auto open = reinterpret_cast<MixerOpen>(moduleEntry(module, kMixerEntry, name, error));
    if (!open) {
        audioLog("no audio: \"%s\" is not the sound module; the game runs silent", name.c_str());
        return nullptr;
    }
    return std::unique_ptr<AudioBackend>(open(&forwardLog, &settings));
}

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend(const std::string& modulePath) {
    std::string error;
    // error is passed by reference and read inside openFrom, after the load has filled it.
    return openFrom(openModuleAt(modulePath, error), modulePath, error);
}

std::unique_ptr<AudioBackend> openMixerBackend() {
    std::string error;
    return openFrom(openEngineModule(kMixerModuleFile, error), kMixerModuleFile, error);
}

std::unique_ptr<AudioBackend> openMixerBackend(const MixerSettings& settings) {
    std::string error;
    return openFrom(openEngineModule(kMixerModuleFile, error), kMixerModuleFile, error, settings);
}

}  // namespace sky
