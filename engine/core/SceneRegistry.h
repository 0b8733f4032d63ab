#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sky {

class Scene;

/// Named scene factories, so a host can start at any scene (--scene NAME).
class SceneRegistry {
public:
    using Factory = std::function<Scene*()>;
    /// A second add under the same name replaces the first.
    static void add(const std::string& name, Factory factory);
    /// Null when there is no such name.
    static Factory find(const std::string& name);
    /// Every registered name, sorted.
    static std::vector<std::string> names();
    static void clear();
};

}  // namespace sky
