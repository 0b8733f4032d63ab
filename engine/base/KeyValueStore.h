#pragma once
#include <memory>
#include <string>

namespace sky {

/// The profile's home: typed values in one JSON file "profile.json" in the store folder
/// ($XDG_DATA_HOME/skyrend, else ~/.local/share/skyrend, unless setDirectory() was called).
/// Setters change memory only; flush() persists everything at once, atomically, keeping the
/// previous file as "profile.json.bak".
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

    /// Getters return def when the key is missing or holds an incompatible type. Numbers convert
    /// between integer and float; a bool reads as 0/1 and an integer reads as bool (non-zero).
    int getIntegerForKey(const std::string& key, int def = 0) const;
    bool getBoolForKey(const std::string& key, bool def = false) const;
    float getFloatForKey(const std::string& key, float def = 0.f) const;
    double getDoubleForKey(const std::string& key, double def = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    bool hasKey(const std::string& key) const;

    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    /// Writes "profile.json.tmp", fsyncs it, renames the old file to "profile.json.bak", renames
    /// the temporary file into place and fsyncs the folder. Returns false (one log line) on any
    /// failure; the previous profile is then untouched.
    bool flush();

    LoadStatus loadStatus() const { return _status; }
    std::string filePath() const;

    ~KeyValueStore();

private:
    KeyValueStore();
    void load();

    struct Data;
    std::unique_ptr<Data> _data;
    std::string _dir;
    LoadStatus _status = LoadStatus::Fresh;
};

}  // namespace sky
