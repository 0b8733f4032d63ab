#pragma once
#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <string>

namespace sky {

/// The profile's home: typed values in one JSON file "profile.json" in the store folder
/// ($XDG_DATA_HOME/skyrend, else ~/.local/share/skyrend, unless setDirectory() was called).
/// Setters change memory only; flush() persists everything at once, atomically, keeping the
/// previous file as "profile.json.bak". Every saved file carries a generation number; loading
/// takes the whole file with the highest one among the main file, the backup and
/// "profile.json.tmp". No read or write error escapes as an exception: each gives a log line
/// and the store goes on with what it holds in memory.
class KeyValueStore {
public:
    enum class LoadStatus {
        Fresh,                ///< no profile file at all: a first run
        Loaded,               ///< the main file was read
        RecoveredFromBackup,  ///< the main file was missing or broken, the backup was read
        Unreadable,           ///< neither file could be read; started empty, files moved aside
    };

    /// Created and loaded on first use.
    static KeyValueStore* getInstance();
    /// Drops the instance without flushing; the next getInstance() loads again.
    static void destroyInstance();
    /// Overrides the folder (hosts and tests); takes effect at the next load.
    static void setDirectory(const std::string& dir);
    /// The folder in use (created on demand).
    static std::string getDirectory();

    /// Getters return def when the key is missing or holds an incompatible type; the latter logs
    /// once per key, and the file is copied aside as "profile.json.kept-<time>" before the next
    /// flush overwrites it. Numbers convert between integer and float; a bool reads as 0/1 and a
    /// number reads as bool (non-zero). An int taken from a number beyond int's range saturates to
    /// its limits, and one that is not whole truncates toward zero, each with one log line.
    int getIntegerForKey(const std::string& key, int def = 0) const;
    bool getBoolForKey(const std::string& key, bool def = false) const;
    float getFloatForKey(const std::string& key, float def = 0.f) const;
    double getDoubleForKey(const std::string& key, double def = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    bool hasKey(const std::string& key) const;

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    /// Infinities saturate to the largest finite double and NaN becomes 0 (one log line): no
    /// file could hold them. Loading does the same to a literal too large for a double.
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    /// Serialises to memory and checks that the text parses back to the same values, writes it
    /// to "profile.json.tmp", fsyncs and reads it back, renames the old file to
    /// "profile.json.bak" (only when it still reads whole; otherwise it is moved aside), renames
    /// the temporary file into place and fsyncs the folder. Returns false (one log line) on any
    /// failure; the previous profile and backup are then untouched.
    bool flush();

    LoadStatus loadStatus() const { return _status; }
    std::string filePath() const;

    ~KeyValueStore();

private:
    KeyValueStore();
    void load();
    void loadFiles();
    bool writeFiles();
    const rapidjson::Value* find(const std::string& key) const;
    bool reportOnce(const std::string& key) const;
    void wrongType(const std::string& key, const rapidjson::Value& v, const char* wanted) const;
    void setMember(const std::string& key, rapidjson::Value& value);

    struct Data;
    std::unique_ptr<Data> _data;
    std::string _dir;
    LoadStatus _status = LoadStatus::Fresh;
    std::uint64_t _generation = 0;  // of the file loaded or last saved
};

}  // namespace sky
