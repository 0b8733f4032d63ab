// A seeded battle must go the same way in every build: these runs replay the committed
// recordings, whose checkpoints name the first second that went another way, and compare the
// dumped end state with the one committed beside them. After a deliberate change to the battle,
// its tables or its pictures, record a case again (--replay FILE --record NEW with its --frames,
// --autoplay and profile), keep its comment lines, and copy the listed fields from --dump-state.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryRun.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string toText(const rapidjson::Value& v) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    v.Accept(w);
    return buf.GetString();
}

// Every member of `expected` must be in `actual` with the same value; `actual` may hold more.
void expectSubset(const rapidjson::Value& expected, const rapidjson::Value& actual,
                  const std::string& where) {
    if (!expected.IsObject()) {
        EXPECT_TRUE(expected == actual)
            << where << ": expected " << toText(expected) << ", got " << toText(actual);
        return;
    }
    ASSERT_TRUE(actual.IsObject()) << where << " is " << toText(actual);
    for (const auto& m : expected.GetObject()) {
        const std::string name = where + "." + m.name.GetString();
        auto it = actual.FindMember(m.name);
        if (it == actual.MemberEnd()) {
            ADD_FAILURE() << name << " is missing";
            continue;
        }
        expectSubset(m.value, it->value, name);
    }
}

// The recording must carry its version and a checkpoint for every second it is played.
// Two state dumps of the scratch folder hold the same game.
void expectSameGame(const skytest::ScratchDir& dir, const std::string& first, const std::string& second) {
    rapidjson::Document a, b;
    a.Parse(dir.read(first).c_str());
    b.Parse(dir.read(second).c_str());
    ASSERT_TRUE(a.IsObject() && b.IsObject()) << first << ", " << second;
    EXPECT_TRUE(a["game"] == b["game"]) << first << " and " << second << " differ";
}

void expectCheckpointed(const std::string& recording, int frames, const std::string& name) {
    EXPECT_EQ(recording.rfind("version 2\n", 0), 0u) << name << " is not a recording";
    const std::string lastFrame = std::to_string(frames / 60 * 60 - 1);
    EXPECT_NE(recording.find("\n" + lastFrame + " check "), std::string::npos)
        << name << " has no checkpoint after frame " << lastFrame;
}

struct ReplayCase {
    const char* recording;     // in tests/replays, with its seed and scene
    const char* expectedFile;  // in tests/replays
    int frames;
    bool autoplay;
    const char* profile;  // in tests/replays, the starting profile, or null for a new one
};

TEST(ReplayedBattle, EndsInTheCommittedStateByWayOfEveryCheckpoint) {
    const std::string replays = SKYREND_REPLAYS;
    const ReplayCase cases[] = {
        // A finger drags the plane in sweeps until it is shot down: the end of a battle.
        {"battle_drag_seed7.txt", "battle_drag_seed7.expected.json", 2700, false, nullptr},
        // The bot flies a minute of stage 0: every kind of wave short of the boss.
        {"battle_autoplay_seed3.txt", "battle_autoplay_seed3.expected.json", 3600, true, nullptr},
        // The bot with items in hand: every power-up, the HUD's nuke and sprint, a revive through
        // the panel's button, and a boss kill.
        {"boss_items_seed25.txt", "boss_items_seed25.expected.json", 4500, true,
         "boss_items_seed25.profile.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recording);
        expectCheckpointed(readFile(replays + "/" + c.recording), c.frames, c.recording);
        skytest::ScratchDir dir;
        std::filesystem::create_directories(dir.path("profile"));
        if (c.profile) dir.write("profile/profile.json", readFile(replays + "/" + c.profile));
        std::vector<std::string> args = {"--headless",    "--no-render",
                                         "--profile-dir", dir.path("profile"),
                                         "--replay",      replays + "/" + c.recording,
                                         "--frames",      std::to_string(c.frames),
                                         "--dump-state",  "state.json"};
        if (c.autoplay) args.push_back("--autoplay");
        auto run = skytest::runSkyrend(dir, args);
        // A desync names the checkpoint after which the game first went another way.
        EXPECT_EQ(run.status, 0) << run.err;

        rapidjson::Document expected, actual;
        expected.Parse<rapidjson::kParseFullPrecisionFlag>(readFile(replays + "/" + c.expectedFile).c_str());
        ASSERT_FALSE(expected.HasParseError()) << c.expectedFile;
        actual.Parse<rapidjson::kParseFullPrecisionFlag>(dir.read("state.json").c_str());
        ASSERT_FALSE(actual.HasParseError());
        expectSubset(expected, actual, "state");
    }
}

// Fingers shaken hundreds of units a frame (by hand, and by random touches over the bot) once
// drove the plane's bank to infinity and NaN: the plane vanished and the state could not be
// dumped. The plane must come out of both still shown, with a finite bank inside 76.5 degrees.
TEST(ReplayedBattle, ShakenFingersLeaveThePlaneShownWithAFiniteBank) {
    const std::string replays = SKYREND_REPLAYS;
    const struct {
        const char* recording;  // in tests/replays, with its seed and scene
        int frames;
        bool autoplay;
    } cases[] = {
        {"bank_shake_seed1.txt", 402, false},
        {"monkey_autoplay_seed2.txt", 420, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recording);
        expectCheckpointed(readFile(replays + "/" + c.recording), c.frames, c.recording);
        skytest::ScratchDir dir;
        std::vector<std::string> args = {"--headless",    "--no-render",
                                         "--profile-dir", dir.path("profile"),
                                         "--dump-state",  "state.json",
                                         "--replay",      replays + "/" + c.recording,
                                         "--frames",      std::to_string(c.frames)};
        if (c.autoplay) args.push_back("--autoplay");
        auto run = skytest::runSkyrend(dir, args);
        ASSERT_EQ(run.status, 0) << run.err;
        rapidjson::Document state;
        state.Parse(dir.read("state.json").c_str());
        ASSERT_FALSE(state.HasParseError()) << "the state could not be dumped";
        const rapidjson::Value& player = state["game"]["player"];
        ASSERT_TRUE(player["present"].GetBool());
        EXPECT_TRUE(player["visible"].GetBool());
        const double bank = player["_targetAngle"].GetDouble();
        EXPECT_TRUE(std::isfinite(bank));
        EXPECT_LE(std::fabs(bank), 76.5);
    }
}

// The headless back key does nothing in a battle: the battle ends in exactly the state it
// reaches without the key, and no handler logs it; in the menu the same key asks to leave.
TEST(ReplayedBattle, TheBackKeyChangesNothingInABattle) {
    auto runWith = [](const std::string& scene, const std::string& script, std::string& log) {
        skytest::ScratchDir dir;
        dir.write("keys.txt", script);
        auto run = skytest::runSkyrend(
            dir, {"--headless", "--no-render", "--scene", scene, "--profile-dir", dir.path("profile"),
                  "--seed", "3", "--autoplay", "--frames", "600", "--replay", dir.path("keys.txt"),
                  "--dump-state", "state.json", "--log-level", "debug"});
        EXPECT_EQ(run.status, 0) << run.err;
        log = run.out + run.err;
        rapidjson::Document state;
        state.Parse<rapidjson::kParseFullPrecisionFlag>(dir.read("state.json").c_str());
        return state.HasParseError() ? std::string("<no state>") : toText(state["game"]);
    };
    std::string quietLog, keyLog, menuLog;
    const std::string quiet = runWith("battle", "# no keys\n", quietLog);
    const std::string pressed = runWith("battle", "300 key back\n", keyLog);
    EXPECT_EQ(pressed, quiet);
    EXPECT_EQ(keyLog.find("onKeyReleased"), std::string::npos);
    EXPECT_EQ(keyLog.find("showExit"), std::string::npos);
    runWith("menu", "60 key back\n", menuLog);
    EXPECT_NE(menuLog.find("onKeyReleased:6"), std::string::npos);
    EXPECT_NE(menuLog.find("showExit"), std::string::npos);
}

}  // namespace

namespace {

// A script without a version line (the format before recordings) still plays, and replayed with
// --record it comes out as a recording with checkpoints: played back, it ends where the script
// did, and a changed line is caught at the first checkpoint after it.
TEST(ReplayedBattle, ARecordingsCheckpointsNameTheFirstSecondThatWentAnotherWay) {
    const std::string replays = SKYREND_REPLAYS;
    skytest::ScratchDir dir;
    auto run = [&](const std::string& script, std::vector<std::string> more) {
        std::vector<std::string> args = {
            "--headless", "--no-render", "--frames",      "1000",
            "--replay",   script,        "--profile-dir", dir.path("profile-" + std::to_string(more.size()))};
        args.insert(args.end(), more.begin(), more.end());
        std::filesystem::remove_all(args[7]);
        return skytest::runSkyrend(dir, args);
    };
    // The drag's touches alone, as a hand-written script of old would hold them.
    std::istringstream committed(readFile(replays + "/battle_drag_seed7.txt"));
    std::string oldFormat;
    for (std::string line; std::getline(committed, line);) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
            line.find(" check ") == std::string::npos)
            oldFormat += line + "\n";
    }
    ASSERT_NE(oldFormat.find("150 down "), std::string::npos) << oldFormat;
    dir.write("script.txt", oldFormat);
    auto script = run(dir.path("script.txt"), {"--scene", "battle", "--seed", "7", "--record", "rec.txt",
                                               "--dump-state", "script.json"});
    ASSERT_EQ(script.status, 0) << script.err;
    const std::string rec = dir.read("rec.txt");
    ASSERT_EQ(rec.rfind("version 2\n", 0), 0u) << rec;
    EXPECT_NE(rec.find("\nseed 7\n"), std::string::npos);
    EXPECT_NE(rec.find("\n959 check "), std::string::npos) << "one a second, the last after frame 959";

    auto again = run("rec.txt", {"--dump-state", "again.json"});  // seed and scene from the file
    ASSERT_EQ(again.status, 0) << again.err;
    expectSameGame(dir, "script.json", "again.json");

    // The right arrow held from frame 200 to 230 flies the plane off the finger's path: the
    // checkpoint after frame 239 is the first to differ.
    std::string changed = rec;
    const std::string header = "\nscene battle\n";
    auto at = changed.find(header);
    ASSERT_NE(at, std::string::npos) << rec;
    changed.insert(at + header.size(), "200 key down right\n230 key up right\n");  // lines sort by frame
    dir.write("changed.txt", changed);
    auto off = run("changed.txt", {});
    EXPECT_EQ(off.status, 1);
    EXPECT_NE(off.err.find("checkpoint after frame 239"), std::string::npos) << off.err;
    EXPECT_NE(off.err.find("last the same after frame 179"), std::string::npos) << off.err;
}

// The bot's touches are not recorded, so a recording of its flight says so and flies it again.
TEST(ReplayedBattle, ARecordingOfTheBotFliesTheBotAgain) {
    skytest::ScratchDir dir;
    dir.write("empty.txt", "# nothing but the bot\n");
    const auto run = [&](const std::string& script, std::vector<std::string> more) {
        std::vector<std::string> args = {"--headless", "--no-render", "--frames", "600", "--replay", script};
        args.insert(args.end(), more.begin(), more.end());
        return skytest::runSkyrend(dir, args);
    };
    auto bot =
        run(dir.path("empty.txt"), {"--autoplay", "--scene", "battle", "--seed", "9", "--profile-dir",
                                    dir.path("p1"), "--record", "bot.txt", "--dump-state", "bot.json"});
    ASSERT_EQ(bot.status, 0) << bot.err;
    ASSERT_NE(dir.read("bot.txt").find("\nautoplay\n"), std::string::npos) << dir.read("bot.txt");
    auto again = run("bot.txt", {"--profile-dir", dir.path("p2"), "--dump-state", "again.json"});
    ASSERT_EQ(again.status, 0) << again.err;
    expectSameGame(dir, "bot.json", "again.json");
}

}  // namespace
