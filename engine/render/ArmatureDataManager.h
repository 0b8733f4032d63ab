#pragma once
// The registered armature exports, by armature name (the export file's base name).

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/ArmatureData.h"

namespace sky {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    /// Registers "Item/30031.ExportJson" as the armature "30031". A file already registered is
    /// ignored. A missing or broken file logs one line; returns false then.
    bool addArmatureFileInfo(const std::string& file);
    /// The armature's data, or null. Shared, so armatures keep it even after removeAll().
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    void removeAll();

private:
    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> _armatures;
    std::unordered_set<std::string> _files;
};

}  // namespace sky
