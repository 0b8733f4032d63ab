#include "engine/base/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Log.h"

namespace sky {

namespace fs = std::filesystem;

struct KeyValueStore::Data {
    rapidjson::Document doc;
    Data() { doc.SetObject(); }
};

namespace {

KeyValueStore* g_instance = nullptr;
std::string g_overrideDir;

const char* kMain = "profile.json";
const char* kBackup = "profile.json.bak";
const char* kTemp = "profile.json.tmp";

enum class ReadResult { Missing, Broken, Ok };

ReadResult readProfile(const fs::path& path, rapidjson::Document& out) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return ReadResult::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::Broken;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return ReadResult::Broken;
    out.Swap(doc);
    return ReadResult::Ok;
}

// Keeps a broken file for inspection under a name that is not in use yet.
void moveAside(const fs::path& path) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path.string() + ".broken-" + stamp;
    std::string target = base;
    std::error_code ec;
    for (int i = 1; fs::exists(target, ec); ++i) target = base + "-" + std::to_string(i);
    fs::rename(path, target, ec);
    if (ec) {
        log(LogPriority::Error, "skyrend", "could not move broken profile %s aside: %s", path.c_str(),
            ec.message().c_str());
    } else {
        log(LogPriority::Warn, "skyrend", "broken profile kept as %s", target.c_str());
    }
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool fsyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

KeyValueStore::KeyValueStore() : _data(std::make_unique<Data>()) {}

KeyValueStore::~KeyValueStore() = default;

KeyValueStore* KeyValueStore::getInstance() {
    if (!g_instance) {
        g_instance = new KeyValueStore();
        g_instance->load();
    }
    return g_instance;
}

void KeyValueStore::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void KeyValueStore::setDirectory(const std::string& dir) { g_overrideDir = dir; }

std::string KeyValueStore::getDirectory() {
    std::string dir;
    if (!g_overrideDir.empty()) {
        dir = g_overrideDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = std::string(xdg) + "/skyrend";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::string(home) + "/.local/share/skyrend";
    } else {
        dir = "./skyrend";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

std::string KeyValueStore::filePath() const { return (fs::path(_dir) / kMain).string(); }

void KeyValueStore::load() {
    _dir = getDirectory();
    fs::path main = fs::path(_dir) / kMain;
    fs::path backup = fs::path(_dir) / kBackup;
    ReadResult m = readProfile(main, _data->doc);
    if (m == ReadResult::Ok) {
        _status = LoadStatus::Loaded;
        return;
    }
    ReadResult b = readProfile(backup, _data->doc);
    if (m == ReadResult::Missing && b == ReadResult::Missing) {
        _status = LoadStatus::Fresh;
        return;
    }
    // A broken main file must not become the backup at the next flush.
    if (m == ReadResult::Broken) moveAside(main);
    if (b == ReadResult::Ok) {
        log(LogPriority::Warn, "skyrend", "profile %s unreadable, loaded the backup %s", main.c_str(),
            backup.c_str());
        _status = LoadStatus::RecoveredFromBackup;
        return;
    }
    if (b == ReadResult::Broken) moveAside(backup);
    _data->doc.SetObject();
    log(LogPriority::Error, "skyrend", "profile unreadable in %s, starting with an empty profile", _dir.c_str());
    _status = LoadStatus::Unreadable;
}

bool KeyValueStore::hasKey(const std::string& key) const { return _data->doc.HasMember(key.c_str()); }

int KeyValueStore::getIntegerForKey(const std::string& key, int def) const {
    auto it = _data->doc.FindMember(key.c_str());
    if (it == _data->doc.MemberEnd()) return def;
    const auto& v = it->value;
    if (v.IsInt()) return v.GetInt();
    if (v.IsInt64()) return static_cast<int>(v.GetInt64());
    if (v.IsNumber()) return static_cast<int>(v.GetDouble());
    if (v.IsBool()) return v.GetBool() ? 1 : 0;
    return def;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool def) const {
    auto it = _data->doc.FindMember(key.c_str());
    if (it == _data->doc.MemberEnd()) return def;
    const auto& v = it->value;
    if (v.IsBool()) return v.GetBool();
    if (v.IsInt()) return v.GetInt() != 0;
    return def;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double def) const {
    auto it = _data->doc.FindMember(key.c_str());
    if (it == _data->doc.MemberEnd()) return def;
    const auto& v = it->value;
    if (v.IsNumber()) return v.GetDouble();
    if (v.IsBool()) return v.GetBool() ? 1.0 : 0.0;
    return def;
}

float KeyValueStore::getFloatForKey(const std::string& key, float def) const {
    return static_cast<float>(getDoubleForKey(key, def));
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& def) const {
    auto it = _data->doc.FindMember(key.c_str());
    if (it == _data->doc.MemberEnd() || !it->value.IsString()) return def;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

namespace {
void setMember(rapidjson::Document& doc, const std::string& key, rapidjson::Value&& value) {
    auto& alloc = doc.GetAllocator();
    auto it = doc.FindMember(key.c_str());
    if (it != doc.MemberEnd()) {
        it->value = value;
    } else {
        doc.AddMember(rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), alloc), value, alloc);
    }
}
}  // namespace

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    setMember(_data->doc, key, rapidjson::Value(value));
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    setMember(_data->doc, key, rapidjson::Value(value));
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    setMember(_data->doc, key, rapidjson::Value(static_cast<double>(value)));
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    setMember(_data->doc, key, rapidjson::Value(value));
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    auto& alloc = _data->doc.GetAllocator();
    setMember(_data->doc, key,
              rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), alloc));
}

void KeyValueStore::deleteValueForKey(const std::string& key) { _data->doc.RemoveMember(key.c_str()); }

bool KeyValueStore::flush() {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buf);
    _data->doc.Accept(writer);

    std::error_code ec;
    fs::create_directories(_dir, ec);
    fs::path main = fs::path(_dir) / kMain;
    fs::path backup = fs::path(_dir) / kBackup;
    fs::path temp = fs::path(_dir) / kTemp;

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log(LogPriority::Error, "skyrend", "profile not saved: cannot create %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, buf.GetString(), buf.GetSize()) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        log(LogPriority::Error, "skyrend", "profile not saved: writing %s failed: %s", temp.c_str(), std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    // From here on either the old or the new file is complete: a crash between the two renames
    // leaves only the backup, which load() falls back to.
    if (fs::exists(main, ec) && ::rename(main.c_str(), backup.c_str()) != 0) {
        log(LogPriority::Error, "skyrend", "profile not saved: cannot keep backup %s: %s", backup.c_str(),
            std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), main.c_str()) != 0) {
        log(LogPriority::Error, "skyrend", "profile not saved: cannot rename %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    fsyncDirectory(_dir);
    return true;
}

}  // namespace sky
