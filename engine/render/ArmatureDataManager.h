#pragma once
// The registered armature exports, by armature name (the export file's base name).

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/ArmatureData.h"
#include "engine/render/ArmatureFrames.h"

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
    /// The armature's data with its picture files, resolved on the first call (again after
    /// the resource root moves); null for an unknown name.
    std::shared_ptr<const ArmatureFrames> getArmatureFrames(const std::string& name);
    void removeAll();

private:
    struct Entry {
        std::shared_ptr<const ArmatureData> data;
        std::shared_ptr<const ArmatureFrames> frames;  // made when first asked for
    };
    std::unordered_map<std::string, Entry> _armatures;
    std::unordered_set<std::string> _files;
};

}  // namespace sky
