#include "engine/base/Module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace sky {
namespace {

void anchor() {}

std::vector<std::string> candidates(const std::string& file) {
    std::vector<std::string> paths;
    bool inProgram = false;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&anchor), &info) && info.dli_fname && *info.dli_fname) {
        std::error_code ec;
        auto self = std::filesystem::canonical(info.dli_fname, ec);
        if (!ec) {
            paths.push_back((self.parent_path() / file).string());
            inProgram = self == std::filesystem::canonical("/proc/self/exe", ec);
        }
    }
#ifdef SKYREND_MODULE_DIR
    // Test programs and benchmarks link the engine statically, away from the modules' folder.
    // The engine library never looks there: an installed game uses its own modules or none.
    if (inProgram) paths.push_back((std::filesystem::path(SKYREND_MODULE_DIR) / file).string());
#endif
    return paths;
}

}  // namespace

void* openModuleAt(const std::string& path, std::string& error) {
    // Modules stay loaded: their code and their libraries' state live in them.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = why ? why : ("cannot load " + path);
    }
    return module;
}

void* openEngineModule(const std::string& file, std::string& error) {
    for (const std::string& path : candidates(file)) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return openModuleAt(path, error);
    }
    return openModuleAt(file, error);
}

void* moduleEntry(void* module, const char* name, const std::string& path, std::string& error) {
    if (!module) return nullptr;  // `error` already says why it did not load
    void* entry = dlsym(module, name);
    if (!entry) error = "\"" + path + "\" has no entry " + name;
    return entry;
}

}  // namespace sky
