/*
 * Keeps two tables of callbacks by name, one for the host's static methods and one for the game's
 * native ones, shared by the whole process. The public methods pick a table and hand it to
 * store(), call() or has(), which take the one mutex for both.
 */
#include "engine/platform/HostBridge.h"

#include <map>
#include <mutex>

namespace sky {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, HostBridge::Method> statics;
    std::map<std::string, HostBridge::Method> natives;
};

Registry& registry() {
    static Registry r;
    return r;
}

void store(std::map<std::string, HostBridge::Method>& table, const std::string& name, HostBridge::Method fn) {
    std::lock_guard lock(registry().mutex);
    // A later registration replaces an earlier one; removing an unknown name does nothing.
    if (fn)
        table[name] = std::move(fn);
    else
        table.erase(name);
}

// The method runs outside the lock: it may register or call other methods.
bool call(std::map<std::string, HostBridge::Method>& table, const std::string& name) {
    HostBridge::Method fn;
    {
        std::lock_guard lock(registry().mutex);
        auto it = table.find(name);
        if (it == table.end()) return false;
        // A copy, so the method can remove or replace its own entry while it runs; it also still
        // runs if another thread removes it after the lock is released.
        fn = it->second;
    }
    fn();
    return true;
}

bool has(const std::map<std::string, HostBridge::Method>& table, const std::string& name) {
    std::lock_guard lock(registry().mutex);
    return table.count(name) != 0;
}

}  // namespace

bool HostBridge::callStaticVoid(const std::string& name) { return call(registry().statics, name); }
void HostBridge::registerStatic(const std::string& name, Method fn) {
    store(registry().statics, name, std::move(fn));
}
void HostBridge::registerNative(const std::string& name, Method fn) {
    store(registry().natives, name, std::move(fn));
}
bool HostBridge::callNative(const std::string& name) { return call(registry().natives, name); }
bool HostBridge::hasStatic(const std::string& name) { return has(registry().statics, name); }
bool HostBridge::hasNative(const std::string& name) { return has(registry().natives, name); }

void HostBridge::reset() {
    std::lock_guard lock(registry().mutex);
    registry().statics.clear();
    registry().natives.clear();
}

}  // namespace sky
