/*
 * Resolves resource names to existing files and reads them whole or in part. Every read goes
 * through fullPathForFilename(), which joins relative names to the root and remembers the hits.
 * One lock covers the root and that cache during lookups and root changes; the file reading itself
 * runs outside it.
 */
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"

namespace sky {

namespace fs = std::filesystem;

namespace {
FileUtils* g_instance = nullptr;
}

FileUtils* FileUtils::getInstance() {
    if (!g_instance) g_instance = new FileUtils();
    return g_instance;
}

void FileUtils::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// The counter is shared by the whole process, so an instance made after destroyInstance() does not
// repeat a number an earlier one used.
unsigned FileUtils::newRootGeneration() {
    static unsigned last = 0;
    return ++last;
}

std::string FileUtils::absoluteFolder(const std::string& dir) {
    if (dir.empty()) return dir;
    const fs::path given(dir);
    if (given.is_absolute()) return given.lexically_normal().string();
    // The error_code overload reports failure through ec instead of throwing.
    std::error_code ec;
    const fs::path absolute = fs::absolute(given, ec);
    return ec ? dir : absolute.lexically_normal().string();
}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::string root = absoluteFolder(dir);
    std::lock_guard lock(_cacheLock);
    _root = std::move(root);
    // Cached paths point into the old root, so they go under the same lock that changes it.
    _found.clear();
    _rootGeneration = newRootGeneration();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (name.front() == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    std::lock_guard lock(_cacheLock);
    if (_root.empty()) return {};
    if (auto it = _found.find(name); it != _found.end()) return it->second;
    std::string full = (fs::path(_root) / name).string();
    // A miss is not remembered, so a file created later is found by the next call.
    if (!fs::is_regular_file(full, ec)) return {};
    _found.emplace(name, full);
    return full;
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    return getDataFromFile(name, SIZE_MAX);
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name, size_t maxBytes) const {
    std::string path = fullPathForFilename(name);
    std::ifstream in;
    if (!path.empty()) in.open(path, std::ios::binary);
    if (path.empty() || !in) {
        log(LogPriority::Error, "skyrend", "file not found: %s", name.c_str());
        return {};
    }
    // One sized read: pictures are large and a byte-by-byte copy is slow.
    in.seekg(0, std::ios::end);
    // A failed tellg() gives -1, so the test below covers failure as well as an empty file, and
    // keeps the cast to size_t from producing a huge number.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size <= 0) return {};
    const size_t wanted = std::min(static_cast<size_t>(size), maxBytes);
    std::vector<unsigned char> data(wanted);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(wanted));
    // Cuts the buffer to the bytes that really arrived, in case the read came up short.
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<unsigned char> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    std::string dir = KeyValueStore::getDirectory();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace sky
