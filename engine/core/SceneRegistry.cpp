/*
 * Keeps scene factories in one name-ordered map that every method reaches through table().
 */
#include "engine/core/SceneRegistry.h"

#include <map>

namespace sky {

namespace {
std::map<std::string, SceneRegistry::Factory>& table() {
    // Built on the first call, so add() works even from another file's static initialiser,
    // whatever the initialisation order.
    static std::map<std::string, SceneRegistry::Factory> t;
    return t;
}
}  // namespace

void SceneRegistry::add(const std::string& name, Factory factory) { table()[name] = std::move(factory); }

SceneRegistry::Factory SceneRegistry::find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? Factory() : it->second;
}

std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [name, f] : table()) out.push_back(name);
    return out;
}

void SceneRegistry::clear() { table().clear(); }

}  // namespace sky
