/*
 * Checks how the player's record is loaded, saved, recovered from damaged files and reset for a
 * battle, and how the bullet level and the state dump are derived from it. Tests change the
 * VexData singleton or the key-value store beneath it, then call resetProcess() to stand for a
 * restart and fetch the record again. The first GetInstance() after a reset loads the profile, so
 * prepared or damaged files have to be in place before that call. SaveData() and OnStartFight()
 * are the ways by which changed values reach the disk.
 */
#include <climits>

#include "GameStateDump.h"
#include "test_config_fixture.h"

namespace {

class ProfileTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // The tables must be on disk before the first VexData::GetInstance(), which reads them.
        writeStandardTables();
    }
    // Asks for the instance at each call and keeps no pointer, so it can be used on both sides of
    // resetProcess().
    sky::KeyValueStore* store() { return sky::KeyValueStore::getInstance(); }
};

TEST_F(ProfileTest, FreshInstallHoldsTheDefaultsAndWritesThem) {
    VexData* d = VexData::GetInstance();
    EXPECT_EQ(d->m_PlayerPlaneIndex, 0);
    EXPECT_EQ(d->m_BulletLv, 0);
    EXPECT_EQ(d->m_Gold, 500);
    EXPECT_EQ(d->m_HightestDistance, 0);
    EXPECT_EQ(d->m_HightestScore, 0);
    EXPECT_TRUE(d->m_OpenMusic);
    EXPECT_TRUE(d->m_OpenSound);
    EXPECT_EQ(d->m_HeDanCount + d->m_ChongCiCount + d->m_ChongCi1500Count + d->m_ChongCi3000Count +
                  d->m_rebornCount,
              0);
    EXPECT_FALSE(d->m_FirstGodHelp);
    EXPECT_TRUE(d->m_FirstShopHelp);
    EXPECT_EQ(d->m_GameState, GameState_Menu);

    // The store on disk, read by a new process, holds every key and the first-run marker.
    resetProcess();
    // The fallback given to each getter differs from the expected value, so a key missing from the
    // file fails the check and cannot pass as a default.
    EXPECT_TRUE(store()->getBoolForKey("IsExisted", false));
    EXPECT_EQ(store()->getIntegerForKey("m_Gold", -1), 500);
    EXPECT_EQ(store()->getIntegerForKey("m_OpenMusic", -1), 1);
    EXPECT_EQ(store()->getIntegerForKey("m_OpenSound", -1), 1);
    EXPECT_TRUE(store()->getBoolForKey("m_FirstShopHelp", false));
    EXPECT_FALSE(store()->getBoolForKey("m_FirstGodHelp", true));
    for (const char* key :
         {"m_PlayerPlaneIndex", "m_BulletLv", "m_HightestDistance", "m_HightestScore", "m_HeDanCount",
          "m_ChongCiCount", "m_ChongCi1500Count", "m_ChongCi3000Count", "m_rebornCount"})
        EXPECT_EQ(store()->getIntegerForKey(key, -1), 0) << key;
}

TEST_F(ProfileTest, SavedProfileSurvivesARestart) {
    VexData* d = VexData::GetInstance();
    d->m_PlayerPlaneIndex = 2;
    d->m_BulletLv = 17;
    d->m_Gold = -40;  // taken as it is, no range check
    // Music goes off while sound stays on, and the two help flags are turned to opposite values,
    // so a mix-up of two keys would show after the restart.
    d->m_OpenMusic = false;
    d->m_FirstGodHelp = true;
    d->m_FirstShopHelp = false;
    d->m_rebornCount = 3;
    d->SaveData();

    resetProcess();
    d = VexData::GetInstance();
    EXPECT_EQ(d->m_PlayerPlaneIndex, 2);
    EXPECT_EQ(d->m_BulletLv, 17);
    EXPECT_EQ(d->m_Gold, -40);
    EXPECT_FALSE(d->m_OpenMusic);
    EXPECT_TRUE(d->m_OpenSound);
    EXPECT_TRUE(d->m_FirstGodHelp);
    EXPECT_FALSE(d->m_FirstShopHelp);
    EXPECT_EQ(d->m_rebornCount, 3);
}

TEST_F(ProfileTest, SaveDataReportsAFailedWriteAndKeepsTheValues) {
    VexData* d = VexData::GetInstance();
    d->m_Gold = 1234;
    EXPECT_TRUE(d->SaveData());
    // A plain file where the folder was stops even a privileged writer.
    std::filesystem::remove_all(root_ / "store");
    std::ofstream(root_ / "store") << "x";
    d->m_Gold = 99;
    // Once the folder's place is taken by a file, the save reports false but rolls nothing back:
    // the record keeps 99.
    EXPECT_FALSE(d->SaveData());
    EXPECT_EQ(d->m_Gold, 99);
    // The store in memory holds the new value too, although it did not reach the disk.
    EXPECT_EQ(store()->getIntegerForKey("m_Gold", -1), 99);
}

TEST_F(ProfileTest, SoundSwitchesReadAnyNonZeroAsOnAndMissingKeysKeepDefaults) {
    store()->setBoolForKey("IsExisted", true);
    store()->setIntegerForKey("m_OpenMusic", 0);
    store()->setIntegerForKey("m_OpenSound", 7);
    store()->setIntegerForKey("m_Gold", 12);
    // Puts the values on disk, since the reset below drops what is only in memory.
    store()->flush();
    resetProcess();
    VexData* d = VexData::GetInstance();
    // The switches are stored as integers: 0 reads as off, and 7 counts as on just like 1.
    EXPECT_FALSE(d->m_OpenMusic);
    EXPECT_TRUE(d->m_OpenSound);
    EXPECT_EQ(d->m_Gold, 12);
    EXPECT_TRUE(d->m_FirstShopHelp);
    // An existing profile is not rewritten at load.
    EXPECT_EQ(store()->getIntegerForKey("m_BulletLv", -1), -1);
}

TEST_F(ProfileTest, AProfileWithoutTheMarkerKeepsItsValues) {
    store()->setIntegerForKey("m_Gold", 9999);
    store()->flush();
    resetProcess();
    // Without the marker this load saves the profile as on a first run, but from the values it
    // found: the gold stays 9999 and does not become 500. The next restart then finds the marker.
    EXPECT_EQ(VexData::GetInstance()->m_Gold, 9999);
    resetProcess();
    EXPECT_TRUE(store()->getBoolForKey("IsExisted", false));
    EXPECT_EQ(store()->getIntegerForKey("m_Gold", -1), 9999);
}

TEST_F(ProfileTest, ABrokenProfileFallsBackToItsBackup) {
    VexData::GetInstance()->m_Gold = 77;
    // A save turns the file it replaces into the backup. After one save the backup would still
    // hold the default 500, so a second is needed to bring 77 there.
    VexData::GetInstance()->SaveData();
    VexData::GetInstance()->SaveData();  // the backup now holds 77 as well
    const std::string path = store()->filePath();
    resetProcess();
    // Damaged after the reset and before GetInstance(), so that the next load is the one that
    // meets the torn text.
    std::ofstream(path, std::ios::trunc) << "{ torn";
    EXPECT_EQ(VexData::GetInstance()->m_Gold, 77);
    EXPECT_EQ(store()->loadStatus(), sky::KeyValueStore::LoadStatus::RecoveredFromBackup);
}

TEST_F(ProfileTest, AnUnreadableProfileIsKeptAsideAndTheGameStartsFromDefaults) {
    const std::filesystem::path dir = root_ / "store";
    // Both files are spoiled, which leaves no backup to fall back on.
    std::ofstream(dir / "profile.json") << "garbage";
    std::ofstream(dir / "profile.json.bak") << "more garbage";
    // Capturing has to begin before GetInstance(), because the message is logged during the load.
    LogCapture log;
    VexData* d = VexData::GetInstance();
    ASSERT_EQ(store()->loadStatus(), sky::KeyValueStore::LoadStatus::Unreadable);
    EXPECT_EQ(d->m_Gold, 500);
    EXPECT_EQ(log.count("could not be read and was set aside"), 1);
    // The unreadable text still exists somewhere in the store folder.
    bool kept = false;
    // The folder is searched because the new name of the file is not assumed here. Whole contents
    // are compared, so the backup's "more garbage" does not count as a match.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        kept = kept || text == "garbage";
    }
    EXPECT_TRUE(kept);
    resetProcess();
    EXPECT_TRUE(store()->getBoolForKey("IsExisted", false));
}

// Hostile profile folders: each gives a log line and a running game, and what the files held
// of the profile survives the saves that follow.
TEST_F(ProfileTest, HostileProfilesLoseNothing) {
    // A file that cannot be opened gives an empty string, which the loop below would take for the
    // folder case, so the named files must exist in the source tree.
    const auto hostile = [](const char* name) {
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/tests/hostile/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Both values differ from the defaults 500 and 0, so a result shows whether it came from the
    // backup.
    const std::string backup = "{\"IsExisted\":true,\"m_Gold\":4321,\"m_HightestScore\":777}";
    // Damage to a single value costs only that value: the text in place of gold gives 500 while
    // the score stays 777, and gold beyond the range becomes INT_MAX. Nesting past 64 levels or a
    // folder in the file's place makes the whole file unusable, so the backup supplies both
    // numbers, or the defaults do when there is none.
    const struct {
        const char* what;
        std::string main;  // empty: a folder named profile.json
        std::string backup;
        int gold, best;
        const char* line;
    } cases[] = {
        {"a number too large for a double", hostile("profile_inf_number_truncates_saves.json"), "", 4321, 777,
         "is not a finite number"},
        {"gold beyond int", hostile("profile_gold_1e300.json"), "", INT_MAX, 0,
         "is not an int; read as 2147483647"},
        {"deep nesting", "{\"IsExisted\":true,\"m_Gold\":1,\"x\":" + std::string(200000, '['), backup, 4321,
         777, "nested deeper than 64 levels"},
        {"a folder", "", backup, 4321, 777, "not a regular file"},
        {"a folder, no backup", "", "", 500, 0, "starting with an empty profile"},
        {"a wrong-typed value", "{\"IsExisted\":true,\"m_Gold\":\"lots\",\"m_HightestScore\":777}", "", 500,
         777, "\"m_Gold\" is a string, not a number; reading the default"},
    };
    const std::filesystem::path dir = root_ / "store";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so files set aside or saved by the one before
        // cannot supply its values.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The inner folder makes profile.json a folder that is not empty, which a plain remove
        // cannot clear away.
        if (c.main.empty())
            std::filesystem::create_directories(dir / "profile.json" / "inner");
        else
            std::ofstream(dir / "profile.json") << c.main;
        if (!c.backup.empty()) std::ofstream(dir / "profile.json.bak") << c.backup;
        resetProcess();
        LogCapture log;
        VexData* d = VexData::GetInstance();
        EXPECT_EQ(d->m_Gold, c.gold);
        EXPECT_EQ(d->m_HightestScore, c.best);
        EXPECT_EQ(log.count(c.line), 1);
        // A battle start saves by itself and SaveData() saves again, so two writes have passed
        // over the files before the values are read back. The status Loaded shows that the profile
        // is then an ordinary one.
        d->OnStartFight();
        d->SaveData();
        resetProcess();
        d = VexData::GetInstance();
        EXPECT_EQ(store()->loadStatus(), sky::KeyValueStore::LoadStatus::Loaded);
        EXPECT_EQ(d->m_Gold, c.gold);
        EXPECT_EQ(d->m_HightestScore, c.best);
    }
}

TEST_F(ProfileTest, StartSprintItemsAreSpentLongFirstAndStaySpent) {
    VexData* d = VexData::GetInstance();
    d->m_ChongCi3000Count = 1;
    d->m_ChongCi1500Count = 1;
    // Each battle start spends at most one item: first the 3000 one for 6 seconds, then the 1500
    // one for 3, and with none left the time is 0.
    for (float expected : {6.0f, 3.0f, 0.0f}) {
        d->OnStartFight();
        EXPECT_EQ(d->m_StartChongCiTime, expected);
    }
    EXPECT_EQ(d->m_ChongCi3000Count, 0);
    EXPECT_EQ(d->m_ChongCi1500Count, 0);

    // A battle start saves at once: the spent item stays spent, the battle's gold does not count.
    d->m_ChongCi1500Count = 1;
    d->OnStartFight();
    d->m_CurGold = 300;
    resetProcess();
    // No SaveData() was called here, so the zero count can only come from the save made by
    // OnStartFight(). The 300 of battle gold was set after that save, so the stored gold is 500.
    d = VexData::GetInstance();
    EXPECT_EQ(d->m_ChongCi1500Count, 0);
    EXPECT_EQ(d->m_Gold, 500);
}

TEST_F(ProfileTest, BattleStartResetsTheBattleAndLeavesTheRest) {
    VexData* d = VexData::GetInstance();
    d->m_CurLevel = 3;
    d->m_CurScore = d->m_CurGold = d->m_CurDistance = 9;
    d->m_PendingHeDan = d->m_PendingChongCi = d->m_PendingXiTieShi = 2;
    d->m_IsChongCi = true;
    d->m_ChongCiTime = 1.5f;
    d->m_XiTieShiTime = 4.0f;
    d->m_FinalScore = 77;
    d->m_GameState = GameState_Over;
    // Puts the short sprint interval in force, so the 2.0 checked below shows that a battle start
    // ends it.
    d->EnterChongCi();
    d->OnStartFight();
    EXPECT_EQ(d->m_CurLevel + d->m_CurScore + d->m_CurGold + d->m_CurDistance, 0);
    EXPECT_EQ(d->m_PendingHeDan + d->m_PendingChongCi + d->m_PendingXiTieShi, 0);
    EXPECT_FALSE(d->m_IsChongCi);
    EXPECT_EQ(d->m_ChongCiTime, 0.0f);
    EXPECT_EQ(d->m_Boss, nullptr);
    EXPECT_FLOAT_EQ(d->m_LittlePlaneInterval, 2.0f);  // the sprint interval is gone
    EXPECT_FLOAT_EQ(d->m_LittlePlaneTime, 2.0f);
    EXPECT_FLOAT_EQ(d->m_BigPlaneTime, 12.0f);
    EXPECT_FLOAT_EQ(d->m_BossTime, 60.0f);
    // These three are left as they were: a battle start clears neither the magnet's time nor the
    // last final score, and it does not set the game state.
    EXPECT_EQ(d->m_XiTieShiTime, 4.0f);
    EXPECT_EQ(d->m_FinalScore, 77);
    EXPECT_EQ(d->m_GameState, GameState_Over);
}

TEST_F(ProfileTest, CountdownsAfterBossAndSprint) {
    VexData* d = VexData::GetInstance();
    d->OnStartFight();
    // The countdowns have run a little past zero. The excess is not carried over: each starts
    // again at its full interval, so the little planes get 2.0 and not 1.75.
    d->m_LittlePlaneTime = d->m_BigPlaneTime = d->m_BossTime = -0.25f;
    d->PassLevel();
    EXPECT_EQ(d->m_CurLevel, 1);
    EXPECT_FLOAT_EQ(d->m_LittlePlaneTime, 2.0f);
    EXPECT_FLOAT_EQ(d->m_BigPlaneTime, 12.0f);
    EXPECT_FLOAT_EQ(d->m_BossTime, 60.0f);

    // Entering a sprint shortens the interval to 0.5 and makes a wave due at once; ending it
    // restores the interval of 2.0 and starts a full countdown.
    d->EnterChongCi();
    EXPECT_FLOAT_EQ(d->m_LittlePlaneInterval, 0.5f);
    EXPECT_EQ(d->m_LittlePlaneTime, 0.0f);
    d->EndChongCi();
    EXPECT_FLOAT_EQ(d->m_LittlePlaneInterval, 2.0f);
    EXPECT_FLOAT_EQ(d->m_LittlePlaneTime, 2.0f);
}

// The level is the bought one, held to the plane's cap, such as 19 for plane 0 and 39 for plane 2.
// The picture never goes above 9. For plane 0 it equals the level, so 5 gives 5 and 12 gives 9.
// For plane 1 it is half the level rounded down, so 7 gives 3, 10 gives 5 and 25 gives 9.
struct BulletCase {
    int plane;
    int bought;
    int level;
    int picture;
};

class BulletLevelTest : public ProfileTest, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletLevelTest, CapsAndPictureLevels) {
    const BulletCase& c = GetParam();
    VexData* d = VexData::GetInstance();
    d->m_PlayerPlaneIndex = c.plane;
    d->m_BulletLv = c.bought;
    EXPECT_EQ(d->GetPlayerBulletLv(), c.level);
    BulletInfo info;
    d->GetBulletInfo(info);
    EXPECT_EQ(info.m_BulletLv, c.level);
    EXPECT_EQ(info.m_DisplayLv, c.picture);
    EXPECT_EQ(d->m_BulletLv, c.bought);         // the bought level is never lowered
    EXPECT_EQ(d->m_PlayerPlaneIndex, c.plane);  // an odd stored index stays until the next save
}

INSTANTIATE_TEST_SUITE_P(Planes, BulletLevelTest,
                         ::testing::Values(BulletCase{0, 25, 19, 9}, BulletCase{1, 25, 25, 9},
                                           BulletCase{2, 25, 25, 9}, BulletCase{1, 7, 7, 3},
                                           BulletCase{0, 5, 5, 5}, BulletCase{2, 40, 39, 9},
                                           BulletCase{1, 10, 10, 5}, BulletCase{1, 19, 19, 9},
                                           // Outside 0..2 the plane counts as plane 0.
                                           BulletCase{3, 25, 19, 9}, BulletCase{-1, 12, 12, 9},
                                           BulletCase{1000000, 30, 19, 9}));

TEST_F(ProfileTest, BulletLevelInUseIsAReferenceToTheSmallerValue) {
    VexData* d = VexData::GetInstance();
    d->m_BulletLv = 4;
    // Addresses are compared, not values: the result refers to a field of the record and is no
    // copy, so it follows later changes of that field. The bought 4 lies below plane 0's cap of 19
    // and is returned itself, while 30 exceeds it and the cap's own entry is returned.
    EXPECT_EQ(&d->GetPlayerBulletLv(), &d->m_BulletLv);
    d->m_BulletLv = 30;
    EXPECT_EQ(&d->GetPlayerBulletLv(), &d->m_BulletLvMax[0]);
}

TEST_F(ProfileTest, StateDumpNamesEveryFieldAndTakesContributions) {
    VexData* d = VexData::GetInstance();
    d->m_Gold = 321;
    d->m_GameState = GameState_Dying;
    d->m_OpenSound = false;
    d->m_ChongCiTime = 1.5f;
    addGameStateContributor(
        "test", [](rapidjson::Value& game, sky::JsonAllocator& alloc) { game.AddMember("extra", 7, alloc); });
    // The document serves only for its allocator. The memory behind game belongs to it, so it is
    // declared first and destroyed last.
    rapidjson::Document doc;
    rapidjson::Value game;
    writeGameState(game, doc.GetAllocator());
    // Puts an empty function under the same name, so that the test's extra member does not appear
    // in later dumps.
    addGameStateContributor("test", {});

    ASSERT_TRUE(game.IsObject());
    // The list is kept by hand, so a field added to the dump is not checked until its name is
    // added here.
    for (const char* key : {"m_PlayerPlaneIndex",
                            "m_BulletLv",
                            "m_Gold",
                            "m_HightestDistance",
                            "m_HightestScore",
                            "m_OpenMusic",
                            "m_OpenSound",
                            "m_HeDanCount",
                            "m_ChongCiCount",
                            "m_ChongCi1500Count",
                            "m_ChongCi3000Count",
                            "m_rebornCount",
                            "m_FirstGodHelp",
                            "m_FirstShopHelp",
                            "m_CurLevel",
                            "m_CurScore",
                            "m_CurGold",
                            "m_CurDistance",
                            "m_FinalScore",
                            "m_PendingHeDan",
                            "m_PendingChongCi",
                            "m_PendingXiTieShi",
                            "m_StartChongCiTime",
                            "m_Player",
                            "m_Boss",
                            "m_IsChongCi",
                            "m_ChongCiTime",
                            "m_XiTieShiTime",
                            "m_LittlePlaneTime",
                            "m_BigPlaneTime",
                            "m_BossTime",
                            "m_LittlePlaneInterval",
                            "m_BigPlaneInterval",
                            "m_BossInterval",
                            "m_GameState",
                            "m_BulletLvMax"})
        EXPECT_TRUE(game.HasMember(key)) << key;
    EXPECT_EQ(game["m_Gold"].GetInt(), 321);
    ASSERT_TRUE(game["m_GameState"].IsInt());
    // The state is dumped as the number of the enumerator, 3 for GameState_Dying, so reordering
    // the enum changes what readers of the dump see.
    EXPECT_EQ(game["m_GameState"].GetInt(), 3);
    EXPECT_FALSE(game["m_OpenSound"].GetBool());
    EXPECT_DOUBLE_EQ(game["m_ChongCiTime"].GetDouble(), 1.5);
    EXPECT_EQ(game["m_BulletLvMax"].Size(), 3u);
    EXPECT_EQ(game["extra"].GetInt(), 7);
}

}  // namespace
