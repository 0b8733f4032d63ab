#pragma once
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace sky {

/// Reads game resources. Relative names ("data/Plane.json") are looked up under the resource
/// root; absolute paths pass through. Missing files give empty results, never exceptions.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    /// The folder holding the Resources tree; set by the host before the game starts. A relative
    /// folder is taken from the current directory now, so resolved paths never depend on it.
    void setResourceRoot(const std::string& dir);
    /// `dir` made absolute from the current directory and normalised ("a/../b" is "b"), or as
    /// given when that fails: the one rule for a resource folder, wherever it is named. Only a
    /// relative folder consults the current directory.
    static std::string absoluteFolder(const std::string& dir);
    const std::string& getResourceRoot() const { return _root; }
    /// Changes whenever the resource root is set: what was resolved under another root is stale.
    unsigned getRootGeneration() const { return _rootGeneration; }

    /// Full path of an existing file, or empty when it does not exist (no log line). Found
    /// resource names are remembered until the resource root changes.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    /// Whole file; empty plus the line "file not found: <name>" when missing or unreadable.
    /// Reading is safe from any thread once the resource root is set.
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    /// At most the first `maxBytes` bytes (a header), with the same missing-file rule.
    std::vector<unsigned char> getDataFromFile(const std::string& name, size_t maxBytes) const;
    std::string getStringFromFile(const std::string& name) const;
    /// The folder the game may write to (the key-value store's folder), with a trailing '/'.
    std::string getWritablePath() const;

private:
    static unsigned newRootGeneration();  // never the same twice in a process

    std::string _root;
    unsigned _rootGeneration = newRootGeneration();
    mutable std::mutex _cacheLock;  // lookups come from the decoding workers too
    mutable std::unordered_map<std::string, std::string> _found;
};

}  // namespace sky
