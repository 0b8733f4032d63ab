/*
 * Holds named values in memory as one JSON object and saves them through a temporary file, so that
 * an interrupted save leaves a whole older or newer file to load. getInstance() creates the store
 * and loads it, choosing among three files by generation; a save writes the current generation
 * plus one. Getters look a key up in the shared document and fall back to the caller's default,
 * and a value of the wrong type makes the next save copy the source file aside first. Setters
 * change only that document. Exceptions from the file work end in load() and flush().
 */
#include "engine/base/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace sky {

namespace fs = std::filesystem;

// Reached through a unique_ptr, whose constness does not extend to what it points to. That is how
// the const getters can add to reported and set keepBeforeSave.
struct KeyValueStore::Data {
    rapidjson::Document doc;
    // Keys already reported by a getter, so a value read every frame logs once.
    std::set<std::string> reported;
    // A getter met a value of the wrong type: keep the file once before a save overwrites it.
    bool keepBeforeSave = false;
    fs::path loadedFrom;  // the file the values came from
    // A default rapidjson document is null, and looking up or adding members needs an object, so
    // it is made one before any getter or setter can run.
    Data() { doc.SetObject(); }
};

namespace {

// Owned by getInstance() and destroyInstance(). A pointer a caller kept dangles once
// destroyInstance() has run.
KeyValueStore* g_instance = nullptr;
std::string g_overrideDir;

const char* kMain = "profile.json";
const char* kBackup = "profile.json.bak";
const char* kTemp = "profile.json.tmp";
// A profile is a few hundred bytes; anything near this is not one of ours.
constexpr off_t kMaxFileBytes = 4 << 20;

#define STORE_LOG(prio, ...) ::sky::log(::sky::LogPriority::prio, "skyrend", __VA_ARGS__)

// A saved file: {"generation": N, "values": {...}}. A plain object of values (files saved before
// generations were kept) reads as generation 0.
struct FileRead {
    // Missing and Unreadable are kept apart because only an unreadable file is in the way: it gets
    // moved aside, while a missing one needs nothing.
    enum Kind { Missing, Unreadable, Ok } kind = Missing;
    std::string why;  // for Unreadable
    std::uint64_t generation = 0;
    // A Document rather than a Value, so the values bring their own memory pool and can be swapped
    // into the store without copying.
    rapidjson::Document values;
};

// Reads the file into text and returns true only for Ok. Otherwise r.kind tells a missing file
// from an unreadable one, and r.why is set for the latter. An empty file counts as Ok here; it
// fails later, when parsed.
bool readWhole(const fs::path& path, std::string& text, FileRead& r) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) {
            r.kind = FileRead::Missing;
        } else {
            r.kind = FileRead::Unreadable;
            r.why = std::strerror(errno);
        }
        return false;
    }
    struct stat st {};
    // Set in advance, so the failure branches below only need to fill in why; the single way to Ok
    // is reaching the end of the file at the expected size.
    r.kind = FileRead::Unreadable;
    if (::fstat(fd, &st) != 0) {
        r.why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.why = "not a regular file";
    } else if (st.st_size > kMaxFileBytes) {
        r.why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        text.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        // One byte more than the size, so a file that grew while read is noticed.
        char extra = 0;
        // For a 300-byte file the loop reads until got is 300, then asks for one byte into extra.
        // Zero bytes back means the size held; one byte means the file grew.
        for (;;) {
            char* dst = got < text.size() ? text.data() + got : &extra;
            size_t want = got < text.size() ? text.size() - got : 1;
            ssize_t n = ::read(fd, dst, want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.why = std::strerror(errno);
                break;
            }
            if (n == 0) {
                if (got < text.size())
                    r.why = "shorter than its size";
                else
                    r.kind = FileRead::Ok;
                break;
            }
            if (dst == &extra) {
                r.why = "changed while being read";
                break;
            }
            got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return r.kind == FileRead::Ok;
}

// Exactly these two members with these types make an envelope. With a third member beside them the
// object is taken as plain values, so all three become profile keys at generation 0.
bool isEnvelope(const rapidjson::Value& v) {
    if (!v.IsObject() || v.MemberCount() != 2) return false;
    auto g = v.FindMember("generation");
    auto vals = v.FindMember("values");
    return g != v.MemberEnd() && g->value.IsUint64() && vals != v.MemberEnd() && vals->value.IsObject();
}

// Reads, depth-checks and parses one file without changing anything on disk. Whatever goes wrong
// is returned in kind and why, so loadFiles() can compare all candidates before it acts.
FileRead readProfile(const fs::path& path) {
    FileRead r;
    std::string text;
    if (!readWhole(path, text, r)) return r;
    r.kind = FileRead::Unreadable;
    rapidjson::Document doc;
    const std::string tooDeep = "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
    // One level more for the envelope; a plain object is checked for the usual limit below.
    if (!jsonDepthWithin(text, kJsonMaxDepth + 1)) {
        r.why = tooDeep;
        return r;
    }
    // Full precision, so a saved number loads back exactly.
    if (!parseJson(doc, text, &r.why, true, kJsonMaxDepth + 1)) return r;
    if (isEnvelope(doc)) {
        r.generation = doc["generation"].GetUint64();
        // A deep copy, because doc and the pool holding its strings and members are gone when this
        // function returns.
        r.values.CopyFrom(doc["values"], r.values.GetAllocator());
    } else if (doc.IsObject()) {
        // A plain object of 65 levels passes the first check but is refused here: the next save
        // would wrap it in the envelope, making 66, and the read-back would reject it.
        if (!jsonDepthWithin(text)) {
            r.why = tooDeep;
            return r;
        }
        // Swapping two documents exchanges their pools along with their contents, so nothing is
        // left pointing into doc.
        r.values.Swap(doc);
    } else {
        r.why = "not a JSON object";
        return r;
    }
    r.kind = FileRead::Ok;
    return r;
}

// Local time to the second, as eight digits, a dash and six digits. Two calls within one second
// give the same text, which is why callers pass the name through unusedName().
std::string timeStamp() {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

std::string unusedName(const std::string& base) {
    std::string target = base;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // taken. The names tried are base, base-1, base-2 and so on.
    for (int i = 1; fs::exists(fs::symlink_status(target, ec)); ++i) target = base + "-" + std::to_string(i);
    return target;
}

// Keeps an unreadable file for inspection under a name that is not in use yet.
bool moveAside(const fs::path& path) {
    std::string target = unusedName(path.string() + ".broken-" + timeStamp());
    if (::rename(path.c_str(), target.c_str()) != 0) {
        STORE_LOG(Error, "could not move broken profile %s aside: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    STORE_LOG(Warn, "broken profile kept as %s", target.c_str());
    return true;
}

// Replaces numbers no file can hold (a too-large literal parses as infinity) by the nearest
// finite ones, so the next save can write them.
void saturateNonFinite(rapidjson::Value& v, const std::string& key) {
    if (v.IsDouble() && !std::isfinite(v.GetDouble())) {
        const double d = v.GetDouble();
        const double s = std::isnan(d) ? 0.0 : (d > 0 ? DBL_MAX : -DBL_MAX);
        STORE_LOG(Warn, "profile value \"%s\" is not a finite number; saturated to %g", key.c_str(), s);
        v.SetDouble(s);
    } else if (v.IsArray()) {
        for (auto& e : v.GetArray()) saturateNonFinite(e, key);
    } else if (v.IsObject()) {
        // Nested values are passed the key they were reached under, so the log line names the
        // top-level profile key and not the inner member.
        for (auto& m : v.GetObject()) saturateNonFinite(m.value, key);
    }
}

// The setters' counterpart of saturateNonFinite(): it corrects the number before it enters the
// document, since rapidjson's writer refuses infinities and NaN and one such value would fail the
// whole save.
double finiteOrSaturated(double d, const std::string& key) {
    if (std::isfinite(d)) return d;
    const double s = std::isnan(d) ? 0.0 : (d > 0 ? DBL_MAX : -DBL_MAX);
    STORE_LOG(Warn, "profile value \"%s\" is not a finite number; saturated to %g", key.c_str(), s);
    return s;
}

const char* typeName(const rapidjson::Value& v) {
    if (v.IsNull()) return "null";
    if (v.IsString()) return "string";
    if (v.IsArray()) return "array";
    if (v.IsObject()) return "object";
    if (v.IsBool()) return "bool";
    return "number";
}

// write() may take fewer bytes than asked, so the loop moves on by what was accepted and repeats a
// call that a signal interrupted. On false, errno still holds the reason.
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

// A rename changes the folder, not the file, so syncing the file alone does not make the new name
// durable; the folder needs its own fsync.
bool fsyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// The override wins, then XDG_DATA_HOME, then HOME; a variable that is set but empty is skipped. A
// failure to create the folder is not reported here and shows up when a file in it is opened.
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

// Leaves the store usable whatever the files hold: an exception ends in an empty object with
// status Unreadable. The saturating pass runs in either case.
void KeyValueStore::load() {
    try {
        loadFiles();
    } catch (const std::exception& e) {
        STORE_LOG(Error, "profile unreadable in %s (%s), starting with an empty profile", _dir.c_str(),
                  e.what());
        _data->doc.SetObject();
        _status = LoadStatus::Unreadable;
    }
    for (auto& m : _data->doc.GetObject())
        saturateNonFinite(m.value, std::string(m.name.GetString(), m.name.GetStringLength()));
}

// Reads all three files first, then picks one, moves broken ones aside and takes over the values.
// _dir is fixed here, so a later setDirectory() does not redirect the saves of this instance.
void KeyValueStore::loadFiles() {
    _dir = getDirectory();
    const fs::path main = fs::path(_dir) / kMain;
    const fs::path backup = fs::path(_dir) / kBackup;
    const fs::path temp = fs::path(_dir) / kTemp;
    FileRead m = readProfile(main);
    FileRead b = readProfile(backup);
    FileRead t = readProfile(temp);

    // The newest whole file wins; file times can tie, generations cannot. On a tie the main
    // file comes first, then the backup.
    FileRead* best = nullptr;
    // The comparison is strict, so an equal generation never displaces an earlier candidate. With
    // main at 7 and temporary at 8 the temporary file wins; with all at 0 main does.
    for (FileRead* f : {&m, &b, &t})
        if (f->kind == FileRead::Ok && (!best || f->generation > best->generation)) best = f;
    // An unreadable file must never become the backup at the next flush. A torn temporary file
    // is what a crash during a write leaves; the next flush overwrites it.
    if (m.kind == FileRead::Unreadable) moveAside(main);
    if (b.kind == FileRead::Unreadable) moveAside(backup);

    if (!best) {
        _data->doc.SetObject();
        // The temporary file is left out of this test: a torn one on its own, as after a crash in
        // the very first save, still counts as a first run.
        if (m.kind == FileRead::Missing && b.kind == FileRead::Missing) {
            _status = LoadStatus::Fresh;
            return;
        }
        STORE_LOG(Error, "profile unreadable in %s, starting with an empty profile", _dir.c_str());
        _status = LoadStatus::Unreadable;
        return;
    }
    // Must be the winner's number, since the next save writes it plus one and has to outrank every
    // file compared here.
    _generation = best->generation;
    _data->doc.Swap(best->values);
    // For the temporary file this names main, where the rename below puts it; if that fails,
    // loadedFrom is set back to the temporary file.
    _data->loadedFrom = best == &b ? backup : main;
    if (best == &m) {
        _status = LoadStatus::Loaded;
        return;
    }
    if (best == &t) {
        // Killed between writing the new file and putting it in place: finish that save.
        bool done = (m.kind != FileRead::Ok || ::rename(main.c_str(), backup.c_str()) == 0) &&
                    ::rename(temp.c_str(), main.c_str()) == 0;
        if (done)
            fsyncDirectory(_dir);
        else
            _data->loadedFrom = temp;
        STORE_LOG(Warn, "profile %s is newer than %s; %s", temp.c_str(), main.c_str(),
                  done ? "finished the interrupted save" : "could not put it in place, kept it in memory");
        _status = LoadStatus::Loaded;
        return;
    }
    if (m.kind == FileRead::Missing)
        STORE_LOG(Warn, "profile %s missing, loaded the backup %s", main.c_str(), backup.c_str());
    else if (m.kind == FileRead::Unreadable)
        STORE_LOG(Warn, "profile %s unreadable (%s), loaded the backup %s", main.c_str(), m.why.c_str(),
                  backup.c_str());
    else
        STORE_LOG(Warn, "profile %s older than the backup, loaded the backup %s", main.c_str(),
                  backup.c_str());
    _status = LoadStatus::RecoveredFromBackup;
}

bool KeyValueStore::hasKey(const std::string& key) const { return _data->doc.HasMember(key.c_str()); }

// StringRef borrows the key's bytes for the lookup without copying them. The pointer returned
// refers into the document, so it must not be held across a setter or a delete.
const rapidjson::Value* KeyValueStore::find(const std::string& key) const {
    auto it = _data->doc.FindMember(rapidjson::StringRef(key.c_str(), key.size()));
    return it == _data->doc.MemberEnd() ? nullptr : &it->value;
}

// True the first time a key is seen, as insert() reports whether it added anything. setMember()
// and deleteValueForKey() erase the entry, so a new value can be reported again.
bool KeyValueStore::reportOnce(const std::string& key) const { return _data->reported.insert(key).second; }

// The keep flag is set on each call, even when the key has been logged before, so every mismatch
// leads to a copy ahead of the next save.
void KeyValueStore::wrongType(const std::string& key, const rapidjson::Value& v, const char* wanted) const {
    _data->keepBeforeSave = true;
    if (reportOnce(key))
        STORE_LOG(Warn, "profile value \"%s\" is a %s, not a %s; reading the default", key.c_str(),
                  typeName(v), wanted);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int def) const {
    const rapidjson::Value* v = find(key);
    if (!v) return def;
    if (v->IsInt()) return v->GetInt();
    if (v->IsBool()) return v->GetBool() ? 1 : 0;
    if (!v->IsNumber()) {
        wrongType(key, *v, "number");
        return def;
    }
    // Beyond int or not whole: the nearest int toward zero, said once.
    const double d = v->IsDouble()   ? v->GetDouble()
                     : v->IsUint64() ? static_cast<double>(v->GetUint64())
                                     : static_cast<double>(v->GetInt64());
    // The range is tested before the cast because converting a double outside int's range is
    // undefined. 3.0 returns 3 silently here; 3.7 falls through and is cut to 3 with a log line,
    // and 1e12 becomes 2147483647.
    if (d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0 &&
        d == std::trunc(d))
        return static_cast<int>(d);
    int out = 0;
    if (std::isnan(d))
        out = 0;
    else if (d >= static_cast<double>(INT_MAX))
        out = INT_MAX;
    else if (d <= static_cast<double>(INT_MIN))
        out = INT_MIN;
    else
        out = static_cast<int>(d);
    if (reportOnce(key))
        STORE_LOG(Warn, "profile value \"%s\" (%g) is not an int; read as %d", key.c_str(), d, out);
    return out;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool def) const {
    const rapidjson::Value* v = find(key);
    if (!v) return def;
    if (v->IsBool()) return v->GetBool();
    if (v->IsNumber()) return v->GetDouble() != 0.0;
    wrongType(key, *v, "bool");
    return def;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double def) const {
    const rapidjson::Value* v = find(key);
    if (!v) return def;
    if (v->IsNumber()) return v->GetDouble();
    if (v->IsBool()) return v->GetBool() ? 1.0 : 0.0;
    wrongType(key, *v, "number");
    return def;
}

// Reads through getDoubleForKey(), so type checks and bool conversion are the same. A stored 1e300
// is a valid double but no float, and comes back as FLT_MAX with one log line.
float KeyValueStore::getFloatForKey(const std::string& key, float def) const {
    const double d = getDoubleForKey(key, def);
    if (std::fabs(d) <= FLT_MAX) return static_cast<float>(d);
    const float s = d > 0 ? FLT_MAX : -FLT_MAX;
    if (reportOnce(key))
        STORE_LOG(Warn, "profile value \"%s\" (%g) is beyond a float; read as %g", key.c_str(), d, s);
    return s;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& def) const {
    const rapidjson::Value* v = find(key);
    if (!v) return def;
    if (!v->IsString()) {
        wrongType(key, *v, "string");
        return def;
    }
    // Built with the stored length, so a string containing a zero character is returned whole.
    return std::string(v->GetString(), v->GetStringLength());
}

// Shared by all setters. The value is moved into the document, which leaves the caller's Value
// null, and any string in it must already live in this document's pool.
void KeyValueStore::setMember(const std::string& key, rapidjson::Value& value) {
    auto& doc = _data->doc;
    auto& alloc = doc.GetAllocator();
    _data->reported.erase(key);
    auto it = doc.FindMember(rapidjson::StringRef(key.c_str(), key.size()));
    if (it != doc.MemberEnd()) {
        it->value = value;
    } else {
        // The key is copied into the pool because the caller's string may be gone long before the
        // document is.
        doc.AddMember(rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), alloc),
                      value, alloc);
    }
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    rapidjson::Value v(value);
    setMember(key, v);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    rapidjson::Value v(value);
    setMember(key, v);
}

// Stored as a double, which holds every finite float exactly, so the same float comes back after a
// save and load.
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    rapidjson::Value v(finiteOrSaturated(static_cast<double>(value), key));
    setMember(key, v);
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    rapidjson::Value v(finiteOrSaturated(value, key));
    setMember(key, v);
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    rapidjson::Value v(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                       _data->doc.GetAllocator());
    setMember(key, v);
}

// Does nothing for an absent key. rapidjson fills the gap with the last member, so the order of
// the keys in the saved file can change.
void KeyValueStore::deleteValueForKey(const std::string& key) {
    _data->reported.erase(key);
    _data->doc.RemoveMember(rapidjson::StringRef(key.c_str(), key.size()));
}

bool KeyValueStore::flush() {
    try {
        return writeFiles();
    } catch (const std::exception& e) {
        STORE_LOG(Error, "profile not saved: %s", e.what());
        return false;
    }
}

// Each step leaves the existing files in place until the new text has been checked in memory and
// again on disk; only then do the renames begin.
bool KeyValueStore::writeFiles() {
    const std::uint64_t generation = _generation + 1;
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buf);
    writer.StartObject();
    writer.Key("generation");
    writer.Uint64(generation);
    writer.Key("values");
    // Accept() feeds the whole document to the writer as the "values" member and returns false at
    // the first value JSON cannot express.
    if (!_data->doc.Accept(writer) || !writer.EndObject()) {
        STORE_LOG(Error, "profile not saved: a value cannot be written as JSON");
        return false;
    }
    const std::string_view text(buf.GetString(), buf.GetSize());
    // What goes to disk must read back as exactly what is in memory.
    {
        // Parsed with the same precision and depth limit as readProfile(), so text accepted here
        // is text the next load will accept.
        rapidjson::Document check;
        const bool same = parseJson(check, text, nullptr, true, kJsonMaxDepth + 1) && isEnvelope(check) &&
                          check["generation"].GetUint64() == generation && check["values"] == _data->doc;
        if (!same) {
            STORE_LOG(Error, "profile not saved: the written text does not read back the same");
            return false;
        }
    }

    std::error_code ec;
    fs::create_directories(_dir, ec);
    const fs::path main = fs::path(_dir) / kMain;
    const fs::path backup = fs::path(_dir) / kBackup;
    const fs::path temp = fs::path(_dir) / kTemp;

    // Has to come before the temporary file is opened: loadedFrom may be that very file, and
    // O_TRUNC would empty it.
    if (_data->keepBeforeSave) {
        _data->keepBeforeSave = false;
        const fs::path& from = _data->loadedFrom;
        if (!from.empty() && fs::is_regular_file(from, ec)) {
            const std::string target = unusedName(main.string() + ".kept-" + timeStamp());
            if (fs::copy_file(from, target, ec))
                STORE_LOG(Warn, "profile with a value of the wrong type kept as %s", target.c_str());
            else
                STORE_LOG(Error, "could not keep profile %s before saving: %s", from.c_str(),
                          ec.message().c_str());
        }
    }

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        STORE_LOG(Error, "profile not saved: cannot create %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    // Taken before close(), which may set errno itself and hide why the write or fsync failed.
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        STORE_LOG(Error, "profile not saved: writing %s failed: %s", temp.c_str(), std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    {
        FileRead back;
        std::string onDisk;
        if (!readWhole(temp, onDisk, back) || onDisk != text) {
            STORE_LOG(Error, "profile not saved: %s does not hold what was written", temp.c_str());
            ::unlink(temp.c_str());
            return false;
        }
    }
    // Only a whole main file becomes the backup; one that no longer reads is kept aside instead.
    // From here on either the old or the new file is complete: a crash between the two renames
    // leaves the backup and the new temporary file, and load() takes the newer.
    FileRead current = readProfile(main);
    // When main is missing, neither branch runs and the existing backup stays as it is.
    if (current.kind == FileRead::Ok) {
        if (::rename(main.c_str(), backup.c_str()) != 0) {
            STORE_LOG(Error, "profile not saved: cannot keep backup %s: %s", backup.c_str(),
                      std::strerror(errno));
            ::unlink(temp.c_str());
            return false;
        }
    } else if (current.kind == FileRead::Unreadable && !moveAside(main)) {
        STORE_LOG(Error, "profile not saved: %s is in the way", main.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    // The temporary file is not deleted on this failure. Main may already have become the backup,
    // and the temporary file then holds the only copy of the new values, which the next load can
    // pick up.
    if (::rename(temp.c_str(), main.c_str()) != 0) {
        STORE_LOG(Error, "profile not saved: cannot rename %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    fsyncDirectory(_dir);
    // Advanced only once the new file is in place, so a failed save tries the same number again.
    _generation = generation;
    return true;
}

}  // namespace sky
