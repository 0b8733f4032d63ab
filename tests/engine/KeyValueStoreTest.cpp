#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
    void reload() { KeyValueStore::destroyInstance(); }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories(profileDir());
        std::ofstream(profileDir() + "/" + name) << text;
    }
    int countBroken() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(profileDir()))
            if (e.path().filename().string().find(".broken-") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(Profile, ValuesKeepTheirTypeAcrossAFlush) {
    EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::Fresh);
    store()->setIntegerForKey("m_Gold", 1234);
    store()->setBoolForKey("m_OpenMusic", true);
    store()->setFloatForKey("m_HightestDistance", 12.5f);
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

TEST_F(Profile, MissingMainWithBackupIsARecovery) {
    // A crash between the two renames of a flush leaves only the backup.
    write("profile.json.bak", "{\"m_Gold\": 5}");
    EXPECT_EQ(store()->loadStatus(), KeyValueStore::LoadStatus::RecoveredFromBackup);
    EXPECT_EQ(store()->getIntegerForKey("m_Gold"), 5);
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
            KeyValueStore::destroyInstance();
            KeyValueStore* s = KeyValueStore::getInstance();
            for (int i = s->getIntegerForKey("gen") + 1;; ++i) {
                // Every key carries the generation, so a mixed file is detectable.
                s->setIntegerForKey("gen", i);
                s->setStringForKey("blob", std::to_string(i) + filler);
                s->setIntegerForKey("check", i * 7);
                s->flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        reload();
        KeyValueStore* s = store();
        ASSERT_TRUE(s->loadStatus() == KeyValueStore::LoadStatus::Loaded ||
                    s->loadStatus() == KeyValueStore::LoadStatus::RecoveredFromBackup ||
                    (!everSaved && s->loadStatus() == KeyValueStore::LoadStatus::Fresh))
            << "round " << round;
        if (s->loadStatus() != KeyValueStore::LoadStatus::Fresh) everSaved = true;
        int gen = s->getIntegerForKey("gen");
        if (s->loadStatus() != KeyValueStore::LoadStatus::Fresh) {
            EXPECT_EQ(s->getIntegerForKey("check"), gen * 7) << "round " << round;
            EXPECT_EQ(s->getStringForKey("blob"), std::to_string(gen) + filler) << "round " << round;
        }
        // Keep the surviving profile for the next round to build on.
        KeyValueStore::destroyInstance();
    }
    EXPECT_EQ(countLogLines("starting with an empty profile"), 0);
}
