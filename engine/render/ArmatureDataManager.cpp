/*
 * Keeps parsed armature exports by name, together with the picture frames resolved from them.
 * addArmatureFileInfo parses a file into an entry, and the getters look entries up by that name.
 * Frames are built on the first request and built again once the resource root has changed.
 * Callers share ownership of what they get, so removeAll drops only the manager's own references.
 */
#include "engine/render/ArmatureDataManager.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace sky {

namespace {

ArmatureDataManager* instance = nullptr;

// Cuts at the first dot after the last slash: "a.b/c.d.json" gives "c", as dots in folder names
// are already gone.
std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!instance) instance = new ArmatureDataManager();
    return instance;
}

void ArmatureDataManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    if (_files.count(file)) return true;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        SKY_LOGE("armature export not found: %s", file.c_str());
        return false;
    }
    std::string error;
    auto data = parseArmatureJson(files->getStringFromFile(file), baseName(file), error);
    if (!data) {
        SKY_LOGE("armature export unreadable: %s: %s", file.c_str(), error.c_str());
        return false;
    }
    // Copied before the next line moves the data away.
    std::string name = data->name;
    // A second file with the same base name replaces the entry, and the null frames make the next
    // request resolve its pictures anew.
    _armatures[name] = Entry{std::make_shared<const ArmatureData>(std::move(*data)), nullptr};
    // Recorded only after a successful parse, so a file that failed is tried again on the next
    // call.
    _files.insert(file);
    return true;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = _armatures.find(name);
    return it == _armatures.end() ? nullptr : it->second.data;
}

std::shared_ptr<const ArmatureFrames> ArmatureDataManager::getArmatureFrames(const std::string& name) {
    auto it = _armatures.find(name);
    if (it == _armatures.end()) return nullptr;
    Entry& entry = it->second;
    if (!entry.frames || !entry.frames->isCurrent())
        entry.frames = std::make_shared<const ArmatureFrames>(entry.data);
    return entry.frames;
}

void ArmatureDataManager::removeAll() {
    _armatures.clear();
    _files.clear();
}

}  // namespace sky
