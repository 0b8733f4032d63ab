/*
 * Checks a typed key-value profile that lives in memory and reaches disk through flush(), above
 * all what survives damaged files, bad values and processes killed while saving. flush() writes a
 * temporary file, turns an existing main file into the backup and renames the temporary one into
 * place; loading picks the newest complete file. The tests plant or disturb files, call reload()
 * to drop the singleton, and let the next store() read the disk again. Log lines add up over a
 * test, so some loops compare counts taken before and after.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "engine/base/KeyValueStore.h"
#include "support/EngineFixture.h"

using namespace sky;
namespace fs = std::filesystem;

namespace {

class Profile : public test::EngineFixture {
protected:
    KeyValueStore* store() { return KeyValueStore::getInstance(); }
    // Only drops the instance: the load happens in the next store() call, and values not flushed
    // are lost. Files can therefore be changed between the two calls.
    void reload() { KeyValueStore::destroyInstance(); }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories(profileDir());
        std::ofstream(profileDir() + "/" + name) << text;
    }
    // Counts file names containing the mark. The profile folder must exist, since
    // directory_iterator throws otherwise.
    int countBroken(const char* mark = ".broken-") const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(profileDir()))
            if (e.path().filename().string().find(mark) != std::string::npos) ++n;
        return n;
    }
    // A missing file reads as an empty string, because the stream fails to open and yields no
    // characters.
    std::string read(const std::string& name) const {
        std::ifstream in(profileDir() + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static std::string hostile(const std::string& name) {
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/tests/hostile/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Saves twice more (so the backup is a file this store wrote too) and loads again.
    void saveTwiceAndReload() {
        // After one flush the backup could still be a planted file; the second flush pushes the
        // first one's result there. A failed ASSERT leaves only this helper, and the calling test
        // runs on.
        ASSERT_TRUE(store()->flush());
        ASSERT_TRUE(store()->flush());
        reload();
        ASSERT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::Loaded);
    }
};

}  // namespace

TEST_F(Profile, ValuesKeepTheirTypeAcrossAFlush) {
    EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::Fresh);
    store()->setIntegerForKey("m_Gold", 1234);
    store()->setBoolForKey("m_OpenMusic", true);
    store()->setFloatForKey("m_HightestDistance", 12.5f);
    // The quotes check that text is escaped when saved and restored when loaded.
    store()->setStringForKey("name", "sky \"rend\"");
    store()->setIntegerForKey("m_Gold", 99);  // overwrite
    ASSERT_TRUE(store()->flush());
    reload();
    EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::Loaded);
    EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 99);
    EXPECT_TRUE(store()->getBoolForKey("m_OpenMusic"));
    EXPECT_FLOAT_EQ(store()->getFloatForKey("m_HightestDistance"), 12.5f);
    EXPECT_EQ(store()->getStringForKey("name"), "sky \"rend\"");
    EXPECT_EQ(profileDir() + "/profile.json", store()->filePath());
}

// Numbers and bools convert to int, 2.75 to 2 and true to 1. Text is not parsed: it counts as the
// wrong type and yields the caller's default.
TEST_F(Profile, DefaultsAndConversions) {
    store()->setStringForKey("s", "text");
    store()->setFloatForKey("f", 2.75f);
    store()->setBoolForKey("b", true);
    EXPECT_EQ(store()->getIntegerForKey("missing", 7), 7);
    EXPECT_EQ(store()->getStringForKey("missing", "d"), "d");
    EXPECT_EQ(store()->getIntegerForKey("s", 5), 5);  // wrong type: the default
    EXPECT_EQ(store()->getIntegerForKey("f"), 2);     // truncated
    EXPECT_EQ(store()->getIntegerForKey("b"), 1);
    EXPECT_FALSE(store()->getBoolForKey("s", false));
    EXPECT_TRUE(store()->hasKey("s"));
    store()->deleteValueForKey("s");
    EXPECT_FALSE(store()->hasKey("s"));
}

TEST_F(Profile, SettersChangeMemoryOnly) {
    store()->setIntegerForKey("a", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("a", 2);
    store()->setIntegerForKey("b", 3);
    reload();
    EXPECT_EQ(store()->getIntegerForKey("a"), 1);
    EXPECT_FALSE(store()->hasKey("b"));
}

TEST_F(Profile, BrokenMainFileFallsBackToTheBackup) {
    store()->setIntegerForKey("m_Gold", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("m_Gold", 2);
    ASSERT_TRUE(store()->flush());  // backup now holds 1
    // The missing closing brace makes this incomplete JSON, so the load has to set the file aside
    // and take the 1 from the backup.
    write("profile.json", "{\"m_Gold\": 3");
    reload();
    EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::RecoveredFromBackup);
    EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 1);
    EXPECT_EQ(countBroken(), 1);
    // Saving again must not turn the broken file into the backup.
    store()->setIntegerForKey("m_Gold", 4);
    ASSERT_TRUE(store()->flush());
    reload();
    EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 4);
    EXPECT_EQ(countLogLines("loaded the backup"), 1);
}

// Unreadable differs from Fresh: files were there, but none could be used. They are renamed with a
// .broken- mark, which also frees the main name for the next save.
TEST_F(Profile, NeitherFileReadableStartsEmptyAndKeepsThem) {
    const struct {
        const char* what;
        const char* main;
        const char* backup;
        int broken;
    } cases[] = {
        {"both garbage", "garbage", "{", 2},
        {"main not an object, no backup", "[1, 2]", nullptr, 1},
        {"empty main, no backup", "", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(profileDir());
        write("profile.json", c.main);
        if (c.backup) write("profile.json.bak", c.backup);
        reload();
        EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::Unreadable);
        EXPECT_FALSE(store()->hasKey("m_Gold"));
        EXPECT_EQ(countBroken(), c.broken);
        EXPECT_FALSE(fs::exists(profileDir() + "/profile.json"));
    }
    EXPECT_EQ(countLogLines("starting with an empty profile"), 3);
}

// An absent main file counts as a recovery but not as damage, so the log must call it missing and
// not unreadable. The first store() comes after the write, so no reload() is needed.
TEST_F(Profile, MissingMainWithBackupIsARecovery) {
    write("profile.json.bak", "{\"m_Gold\": 5}");
    EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::RecoveredFromBackup);
    EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 5);
    EXPECT_EQ(countLogLines("profile.json missing, loaded the backup"), 1);
    EXPECT_EQ(countLogLines("unreadable"), 0);
}

// Hostile main files: each gives one line naming why, is kept aside, and the backup's values
// survive the saves that follow.
TEST_F(Profile, HostileMainFilesAreKeptAsideAndTheBackupTakesOver) {
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* why;
    } cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inner"); },
         "not a regular file"},
        {"deep nesting",
         [](const std::string& p) { std::ofstream(p) << "{\"x\":" << std::string(200000, '['); },
         "nested deeper than 64 levels"},
        {"65 levels",
         [](const std::string& p) {
             // One object and 64 arrays make 65 levels. The text is complete JSON, so the depth
             // limit alone rejects it.
             std::ofstream(p) << "{\"x\":" << std::string(64, '[') << std::string(64, ']') << "}";
         },
         "nested deeper than 64 levels"},
        {"not JSON", [](const std::string& p) { std::ofstream(p) << "{\"m_Gold\": 3"; },
         "parse error at offset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(profileDir());
        write("profile.json.bak", "{\"m_Gold\": 4321, \"IsExisted\": true}");
        c.make(profileDir() + "/profile.json");
        reload();
        const std::string line = std::string("profile.json unreadable (") + c.why;
        // Taken after reload() but before the store() that loads, because two cases share the
        // nesting message and their lines add up.
        const int before = countLogLines(line);
        EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::RecoveredFromBackup);
        EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 4321);
        EXPECT_EQ(countLogLines(line) - before, 1);
        EXPECT_EQ(countBroken(), 1);
        saveTwiceAndReload();
        EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 4321);
        EXPECT_EQ(countBroken(), 1);
        // The helper left a loaded instance. It must go before the main file does, or the value
        // would come from memory and prove nothing about the backup.
        reload();
        fs::remove(profileDir() + "/profile.json");
        EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 4321) << "the backup is whole too";
    }
    // 64 levels are fine, and brackets in texts are no nesting.
    fs::remove_all(profileDir());
    reload();
    // The text starts with a backslash and a quote, followed by 100 brackets. A depth count that
    // took the escaped quote for the end of the string would see 100 more levels and refuse the
    // file.
    const std::string brackets = "\\\"" + std::string(100, '[') + "\"";
    store()->setStringForKey("name", brackets);
    saveTwiceAndReload();
    EXPECT_EQ(store()->getStringForKey("name"), brackets);
    fs::remove_all(profileDir());
    // One object and 63 arrays: exactly 64 levels, the greatest depth accepted.
    write("profile.json", "{\"x\":" + std::string(63, '[') + std::string(63, ']') + "}");
    reload();
    EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::Loaded);
    saveTwiceAndReload();
    EXPECT_TRUE(store()->hasKey("x"));
}

// A number no double holds used to stop the writer halfway while the save reported success,
// until both files were broken.
TEST_F(Profile, ATooLargeNumberSaturatesAtLoadAndEverySaveIsWhole) {
    write("profile.json", hostile("profile_inf_number_truncates_saves.json"));
    reload();
    // Creates the instance, which loads the file and logs the saturation.
    store();
    EXPECT_EQ(countLogLines("profile value \"note\" is not a finite number; saturated to"), 1);
    // Enough saves that both the main file and the backup were written by this store.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(store()->flush());
    for (const char* name : {"profile.json", "profile.json.bak"}) {
        SCOPED_TRACE(name);
        // Each file is loaded as the only one in an emptied folder, so a broken one cannot be
        // hidden by the other.
        fs::remove_all(profileDir() + "/x");
        fs::create_directories(profileDir() + "/x");
        std::ofstream(profileDir() + "/x/profile.json") << read(name);
        KeyValueStore::setDirectory(profileDir() + "/x");
        reload();
        EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::Loaded);
        EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 4321);
        EXPECT_EQ(store()->getIntegerForKey("m_HightestScore"), 777);
        EXPECT_EQ(store()->getDoubleForKey("note"), DBL_MAX);
        KeyValueStore::setDirectory(profileDir());
    }
    // Setters saturate too: minus infinity becomes -DBL_MAX, and NaN becomes a stored 0, so the
    // default of 1 is not used. With the line from the first load that makes three; the copies
    // loaded in the loop add none, as they were saved already saturated.
    store()->setDoubleForKey("d", -INFINITY);
    store()->setFloatForKey("f", NAN);
    EXPECT_EQ(store()->getDoubleForKey("d"), -DBL_MAX);
    EXPECT_EQ(store()->getFloatForKey("f", 1.f), 0.f);
    EXPECT_EQ(countLogLines("is not a finite number"), 3);
    EXPECT_TRUE(store()->flush());
}

// A line is logged when the int differs from the stored number: 12.0 and true convert exactly and
// stay silent, 2.75 loses its fraction towards zero, and 2^40 is clamped to INT_MAX. 201e308
// overflows even a double, so it is clamped once at load and again on this read.
TEST_F(Profile, StoredNumbersReadAsIntsAsTheyAreOrSaturatedWithOneLine) {
    const struct {
        const char* json;
        int expected;
        bool logged;
    } cases[] = {
        {"-40", -40, false},
        {"12.0", 12, false},
        {"true", 1, false},
        {"2.75", 2, true},
        {"-2.75", -2, true},
        {"1099511627776", INT_MAX, true},  // 2^40
        {"-1099511627776", INT_MIN, true},
        {"18446744073709551615", INT_MAX, true},
        {"1e300", INT_MAX, true},
        {"-1e300", INT_MIN, true},
        {"201e308", INT_MAX, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        fs::remove_all(profileDir());
        write("profile.json", std::string("{\"v\": ") + c.json + "}");
        reload();
        const int before = countLogLines("is not an int; read as");
        EXPECT_EQ(store()->getIntegerForKey("v", 7), c.expected);
        EXPECT_EQ(store()->getIntegerForKey("v", 7), c.expected);  // still one line
        EXPECT_EQ(countLogLines("is not an int; read as") - before, c.logged ? 1 : 0);
    }
}

TEST_F(Profile, AWrongTypedValueReadsAsTheDefaultAndItsFileIsKeptOnce) {
    // In the backup, which the next two saves would overwrite.
    write("profile.json", "garbage");
    write("profile.json.bak", "{\"m_Gold\": \"lots\", \"m_OpenMusic\": [1], \"name\": 3}");
    EXPECT_EQ(store()->getIntegerForKey("m_Gold", 500), 500);
    // The repeated read must not log again or keep a second copy of the file.
    EXPECT_EQ(store()->getIntegerForKey("m_Gold", 500), 500);
    EXPECT_TRUE(store()->getBoolForKey("m_OpenMusic", true));
    EXPECT_EQ(store()->getStringForKey("name", "d"), "d");
    EXPECT_EQ(countLogLines("is a string, not a number; reading the default"), 1);
    EXPECT_EQ(countLogLines("is a array, not a bool"), 1);
    EXPECT_EQ(countLogLines("is a number, not a string"), 1);
    store()->setIntegerForKey("m_Gold", 500);
    // The saves push the original text out of both the main file and the backup, so the .kept-
    // copy is the place where the word lots has to survive.
    ASSERT_TRUE(store()->flush());
    ASSERT_TRUE(store()->flush());
    ASSERT_TRUE(store()->flush());
    ASSERT_EQ(countBroken(".kept-"), 1);
    for (const auto& e : fs::directory_iterator(profileDir())) {
        if (e.path().filename().string().find(".kept-") != std::string::npos) {
            EXPECT_NE(read(e.path().filename().string()).find("lots"), std::string::npos);
        }
    }
}

// A kill between the two renames leaves the new profile in the temporary file and the old one
// as the backup (or, before the first rename, still as the main file).
TEST_F(Profile, TheNewestWholeFileWinsIncludingAnInterruptedSave) {
    for (bool mainLeft : {false, true}) {
        SCOPED_TRACE(mainLeft ? "killed before the first rename" : "killed between the renames");
        fs::remove_all(profileDir());
        reload();
        // Leaves 3 in the main file and 2 in the backup.
        for (int gold : {1, 2, 3}) {
            store()->setIntegerForKey("m_Gold", gold);
            ASSERT_TRUE(store()->flush());
        }
        // Rebuilds the state after a kill: the newest profile under the temporary name and 2 as
        // the backup. With mainLeft, 2 also stands as the main file, so the load cannot simply
        // prefer a readable main file and has to compare ages.
        fs::rename(profileDir() + "/profile.json", profileDir() + "/profile.json.tmp");
        if (mainLeft) fs::copy_file(profileDir() + "/profile.json.bak", profileDir() + "/profile.json");
        reload();
        EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::Loaded);
        EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 3);
        EXPECT_FALSE(fs::exists(profileDir() + "/profile.json.tmp"));
        // The first load moved the temporary file into place, so this one must find 3 in the main
        // file itself.
        reload();
        EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 3);
        fs::remove(profileDir() + "/profile.json");
        reload();
        EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 2) << "the older file is the backup";
    }
    EXPECT_EQ(countLogLines("finished the interrupted save"), 2);
    // A torn temporary file is ignored.
    write("profile.json.tmp", "{\"generation\": 99, \"values\": {\"m_Gold\": 9");
    // A generation of 99 would beat the other files, so completeness has to count before age.
    reload();
    EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 2);
}

// Writes fail once the file would pass a size limit: the save says so and leaves the profile
// and its backup as they were.
TEST_F(Profile, ASaveThatCannotBeWrittenWholeFailsAndReplacesNothing) {
    store()->setIntegerForKey("m_Gold", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("m_Gold", 2);
    ASSERT_TRUE(store()->flush());
    const std::string main = read("profile.json"), backup = read("profile.json.bak");
    // The size limit is set in a child process, where it cannot hinder the rest of the test run.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default the signal sent at the limit kills the process. When it is ignored, the write
        // fails with an error that flush() can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
        store()->setIntegerForKey("m_Gold", 3);
        store()->setStringForKey("blob", std::string(4000, 'x'));
        // _exit() skips the normal exit handling inherited from the test process. Status 0 means
        // flush() returned false, as wanted.
        _exit(store()->flush() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save reported success";
    EXPECT_EQ(read("profile.json"), main);
    EXPECT_EQ(read("profile.json.bak"), backup);
    // The parent's instance still holds 2 from its own saves, so it has to reload to show that the
    // disk does too.
    reload();
    EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 2);
}

TEST_F(Profile, FlushIntoAnUnusableFolderFailsAndSaysSo) {
    // A plain file where the folder should be stops even a privileged writer.
    std::ofstream(tempDir() + "/blocker") << "x";
    KeyValueStore::setDirectory(tempDir() + "/blocker/profile");
    store()->setIntegerForKey("a", 1);
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(countLogLines("profile not saved"), 1);
    EXPECT_EQ(store()->getIntegerForKey("a"), 1);  // memory keeps the value
}

// Kills a process that saves over and over at random moments; every survivor must read a
// complete profile, either an old or a new one.
TEST_F(Profile, KilledMidSaveAlwaysLeavesACompleteProfile) {
    std::mt19937 rng(12345);
    const std::string filler(4000, 'x');
    // On a loaded machine the first writers may be killed before their first save.
    bool everSaved = false;
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child inherits a copy of the parent's memory, so it drops any instance and
            // starts from the files on disk.
            KeyValueStore::destroyInstance();
            KeyValueStore* s = KeyValueStore::getInstance();
            // The loop has no exit; SIGKILL ends the child. Counting goes on from the surviving
            // generation, so later rounds build on earlier saves.
            for (int i = s->getIntegerForKey("gen") + 1;; ++i) {
                // Every key carries the generation, so a mixed file is detectable.
                s->setIntegerForKey("gen", i);
                s->setStringForKey("blob", std::to_string(i) + filler);
                s->setIntegerForKey("check", i * 7);
                s->flush();
            }
        }
        // Waits 0 to 19999 microseconds, so a kill can land anywhere from start-up to the middle
        // of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child has been reaped, nobody else writes while the parent loads.
        waitpid(pid, &status, 0);

        reload();
        KeyValueStore* s = store();
        // Fresh is accepted only until a profile has been seen; after that it would mean a
        // finished save was lost.
        ASSERT_TRUE(s->loadStatus() == KeyValueStore::LoadStatus::Loaded ||
                    s->loadStatus() == KeyValueStore::LoadStatus::RecoveredFromBackup ||
                    (!everSaved && s->loadStatus() == KeyValueStore::LoadStatus::Fresh))
            << "round " << round;
        if (s->loadStatus() != KeyValueStore::LoadStatus::Fresh) everSaved = true;
        int gen = s->getIntegerForKey("gen");
        if (s->loadStatus() != KeyValueStore::LoadStatus::Fresh) {
            // The three values belong to one generation: for gen 5, check is 35 and the blob
            // starts with 5. A mismatch would mean pieces of two saves.
            EXPECT_EQ(s->getIntegerForKey("check"), gen * 7) << "round " << round;
            EXPECT_EQ(s->getStringForKey("blob"), std::to_string(gen) + filler) << "round " << round;
        }
        // Keep the surviving profile for the next round to build on.
        KeyValueStore::destroyInstance();
    }
    // That line would mean a load found files but none of them complete.
    EXPECT_EQ(countLogLines("starting with an empty profile"), 0);
}
