#include "engine/audio/MixerModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/audio/AudioLog.h"

namespace sky {
namespace {

void forwardLog(const char* text) { audioLog("%s", text); }

std::vector<std::string> candidates()
{
    std::vector<std::string> paths;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&forwardLog), &info) && info.dli_fname && *info.dli_fname) {
        std::error_code ec;
        auto self = std::filesystem::canonical(info.dli_fname, ec);
        if (!ec)
            paths.push_back((self.parent_path() / kMixerModuleFile).string());
    }
#ifdef SKYREND_MODULE_DIR
    // Test programs link the engine statically, away from the module's folder.
    paths.push_back((std::filesystem::path(SKYREND_MODULE_DIR) / kMixerModuleFile).string());
#endif
    return paths;
}

std::unique_ptr<AudioBackend> openFrom(void* module, const std::string& name)
{
    // The module stays loaded: the backend's code and its SDL_mixer state live in it.
    auto open = reinterpret_cast<MixerOpen>(dlsym(module, kMixerEntry));
    if (!open) {
        audioLog("no audio: \"%s\" is not the sound module; the game runs silent", name.c_str());
        return nullptr;
    }
    return std::unique_ptr<AudioBackend>(open(&forwardLog));
}

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend(const std::string& modulePath)
{
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        audioLog("no audio: cannot load the sound module (%s); the game runs silent", dlerror());
        return nullptr;
    }
    return openFrom(module, modulePath);
}

std::unique_ptr<AudioBackend> openMixerBackend()
{
    for (const std::string& path : candidates()) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            return openMixerBackend(path);
    }
    return openMixerBackend(kMixerModuleFile);
}

}  // namespace sky
