#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BinaryRun.h"

namespace {

using skytest::runSkyrend;
using skytest::ScratchDir;

std::vector<std::string> headless(const ScratchDir& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--profile-dir", dir.path("profile")};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Depth-first search of a dumped node tree.
const rapidjson::Value* findNode(const rapidjson::Value& node,
                                 const std::function<bool(const rapidjson::Value&)>& pred) {
    if (!node.IsObject()) return nullptr;
    if (pred(node)) return &node;
    if (node.HasMember("children"))
        for (const auto& child : node["children"].GetArray())
            if (auto* hit = findNode(child, pred)) return hit;
    return nullptr;
}

bool hasTag(const rapidjson::Value& n, int tag) {
    return n.HasMember("tag") && n["tag"].IsInt() && n["tag"].GetInt() == tag;
}

TEST(HeadlessRun, HelpListsTheOptionsAndExitsCleanly) {
    ScratchDir dir;
    auto run = runSkyrend(dir, {"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* opt :
         {"--headless", "--no-render", "--replay", "--screenshot", "--dump-state", "--record"})
        EXPECT_NE(run.out.find(opt), std::string::npos) << opt;
}

TEST(HeadlessRun, BadInputStopsWithTheReasonOnStderr) {
    struct Case {
        std::vector<std::string> args;
        std::string replay;  // written to replay.txt when not empty
        const char* reason;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "", "unknown option '--frobnicate'"},
        {{"--headless", "--frames", "many"}, "", "--frames"},
        {{"--headless", "--replay", "replay.txt"}, "1 down 10 10\n\n2 wiggle 1 2\n", "line 3"},
        {{"--headless", "--replay", "replay.txt"}, "# only a comment\nten down 1 2\n", "line 2"},
        {{"--headless", "--replay", "missing.txt"}, "", "missing.txt"},
        {{"--headless", "--replay", "."}, "", "is a directory"},
        {{"--headless", "--replay", "/dev/zero"}, "", "is larger than 64 MiB"},
        {{"--headless", "--replay", "replay.txt"},
         "1 down 1 1\n2 up 1 1 #" + std::string(5000, 'x') + "\n",
         "line 2: longer than 4096 characters"},
        {{"--headless", "--no-render", "--frames", "2", "--scene", "nowhere"}, "", "unknown scene 'nowhere'"},
        {{"--headless", "--frames", "3", "--screenshot", "1:no-such-dir/shot.png"},
         "",
         "no-such-dir/shot.png"},
        {{"--headless", "--frames", "3", "--dump-state", "no-such-dir/state.json"},
         "",
         "no-such-dir/state.json"},
        {{"--headless", "--frames", "3", "--ready-fd", "9"}, "", "--ready-fd 9: cannot write"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        if (!c.replay.empty()) dir.write("replay.txt", c.replay);
        auto run = runSkyrend(dir, c.args);
        EXPECT_EQ(run.status, 1) << c.reason << "\n" << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

// A profile folder that used to stop the game at every launch: it runs, says why once, and
// plays with the backup's values.
TEST(HeadlessRun, AHostileProfileGivesALineAndARunningGame) {
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* line;
    } cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inner"); },
         "not a regular file"},
        {"deep nesting", [](const std::string& p) { std::ofstream(p) << std::string(2000000, '['); },
         "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        std::filesystem::create_directories(dir.path("profile"));
        c.make(dir.path("profile/profile.json"));
        dir.write("profile/profile.json.bak", "{\"IsExisted\":true,\"m_Gold\":4321}");
        auto run = runSkyrend(dir, headless(dir, {"--no-render", "--scene", "menu", "--frames", "30",
                                                  "--dump-state", "state.json"}));
        ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
        rapidjson::Document doc;
        doc.Parse(dir.read("state.json").c_str());
        ASSERT_TRUE(doc.IsObject() && doc["game"].IsObject()) << c.what;
        EXPECT_EQ(doc["game"]["m_Gold"].GetInt(), 4321) << c.what;
    }
}

TEST(HeadlessRun, NoRenderRunsTheFramesAndDumpsTheState) {
    ScratchDir dir;
    auto run = runSkyrend(dir, headless(dir, {"--no-render", "--scene", "demo", "--frames", "30",
                                              "--dump-state", "state.json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(dir.read("state.json").c_str());
    ASSERT_TRUE(doc.IsObject()) << dir.read("state.json");
    EXPECT_EQ(doc["frame"].GetInt(), 30);
    ASSERT_TRUE(doc.HasMember("tree") && doc.HasMember("game"));
    for (int tag : {1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_NE(findNode(doc["tree"], [tag](const rapidjson::Value& n) { return hasTag(n, tag); }), nullptr)
            << tag;
}

// A run without an end stops on Ctrl-C or a polite kill, at a frame boundary, and shuts down
// as at its end (the state dump comes after the last frame). The kill after 20 more seconds only
// ends a run that ignored the first signal.
TEST(HeadlessRun, AnEndlessRunStopsCleanlyOnSigintOrSigterm) {
    // Once shut down, the run ends by the signal itself, so a shell loop around it stops too.
    const struct {
        const char* signal;
        int status;
    } cases[] = {{"INT", 128 + SIGINT}, {"TERM", 128 + SIGTERM}};
    for (const auto& [signal, status] : cases) {
        ScratchDir dir;
        auto run =
            runSkyrend(dir, headless(dir, {"--no-render", "--scene", "demo", "--dump-state", "state.json"}),
                       std::string("timeout --preserve-status -k 20 -s ") + signal + " 3");
        EXPECT_EQ(run.status, status) << signal << "\n" << run.err;
        EXPECT_NE(run.err.find(std::string("SIG") + signal + ": the run stops after "), std::string::npos)
            << run.err;
        rapidjson::Document doc;
        doc.Parse(dir.read("state.json").c_str());
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("frame")) << signal;
        EXPECT_GT(doc["frame"].GetInt(), 0) << signal;
    }
}

TEST(HeadlessRun, AReplayedTapPressesTheDemoButton) {
    ScratchDir dir;
    dir.write("tap.txt",
              "# press and release the demo button\n"
              "10 down 320 630\n"
              "11 move 322 628\n"
              "12 up 322 628\n"
              "20 down 5 5    # the dark veil: nothing there\n"
              "21 up 5 5\n");
    auto run = runSkyrend(dir, headless(dir, {"--no-render", "--scene", "demo", "--frames", "30", "--replay",
                                              "tap.txt", "--dump-state", "state.json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(dir.read("state.json").find("Pressed 1 time"), std::string::npos) << dir.read("state.json");
}

// Release builds keep debug lines off stderr unless asked; what is shown keeps its text.
TEST(HeadlessRun, StderrShowsDebugLinesOnlyWhenAsked) {
    auto debugLines = [](const std::string& err) {
        return err.find("D/skyrend: onKeyReleased:6\n") != std::string::npos;
    };
    auto infoLines = [](const std::string& err) { return err.find("I/") != std::string::npos; };
    struct Case {
        std::vector<std::string> extra;
        std::string env;
        int debug;  // -1: as the build's default (shown in debug builds only)
        bool info;
    } cases[] = {
        {{}, "", -1, true},
        {{"--log-level", "debug"}, "", 1, true},
        {{}, "SKYREND_LOG=debug", 1, true},
        {{"--log-level", "warn"}, "SKYREND_LOG=debug", 0, false},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("back.txt", "5 key back\n6 dialog cancel\n");  // the menu's back key logs at debug priority
        std::vector<std::string> args =
            headless(dir, {"--no-render", "--scene", "menu", "--replay", "back.txt", "--frames", "10"});
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto run = runSkyrend(dir, args, c.env.empty() ? "" : "env " + c.env);
        ASSERT_EQ(run.status, 0) << run.err;
#ifdef NDEBUG
        const bool wantDebug = c.debug == 1;
#else
        const bool wantDebug = c.debug != 0;
#endif
        EXPECT_EQ(debugLines(run.err), wantDebug) << c.env << "\n" << run.err;
        if (!c.info) {
            EXPECT_FALSE(infoLines(run.err)) << run.err;
        }
    }
}

// Reads a pixel of the 640 x 960 screenshot at a design point (origin bottom left).
struct Shot {
    sky::Image img;
    const uint8_t* at(float x, float y) const { return img.pixel(int(x), int(959 - y)); }
    int brightness(float x, float y) const {
        const uint8_t* p = at(x, y);
        return p[0] + p[1] + p[2];
    }
};

TEST(HeadlessRun, TheDemoScreenshotShowsEveryPart) {
    ScratchDir dir;
    auto run = runSkyrend(dir, headless(dir, {"--scene", "demo", "--seconds", "5", "--screenshot",
                                              "120:shot.png", "--screenshot", "30:early.png"}));
    ASSERT_EQ(run.status, 0) << run.err;
    Shot shot{skytest::loadPng(dir.path("shot.png"))};
    Shot early{skytest::loadPng(dir.path("early.png"))};
    ASSERT_EQ(shot.img.width(), 640);
    ASSERT_EQ(shot.img.height(), 960);
    ASSERT_EQ(early.img.width(), 640);

    const uint8_t* button = shot.at(320, 630);
    EXPECT_GT(button[2], button[0] + 60) << "the blue menu button";
    const uint8_t* ship = shot.at(160, 760);
    EXPECT_GT(ship[0] + ship[1] + ship[2], 500) << "the atlas ship's body";
    const uint8_t* star = shot.at(480, 760);
    EXPECT_GT(star[0], 200) << "the atlas star";
    EXPECT_GT(star[1], 180);

    // Two seconds in, the bar is half full: green-yellow on the left, its dark back on the right.
    EXPECT_GT(shot.brightness(200, 500), 200);
    EXPECT_LT(shot.brightness(440, 500), 150);
    EXPECT_LT(early.brightness(320, 500), 150) << "at frame 30 the bar is only an eighth full";

    // The veil darkens the lower left except inside the round hole.
    EXPECT_GT(shot.brightness(160, 220), shot.brightness(32, 27) + 150)
        << "hole vs veil over the same checker";
    EXPECT_LT(shot.brightness(40, 400), 120);

    const uint8_t* card = shot.at(480, 130);
    EXPECT_GT(card[0], 150) << "the three-axis-rotated card";
    bool labelInk = false;
    for (int x = 150; x < 490 && !labelInk; ++x)
        for (int y = 875; y < 905 && !labelInk; ++y) labelInk = shot.brightness(float(x), float(y)) > 600;
    EXPECT_TRUE(labelInk) << "the title label";
    bool ring = false;
    for (int x = 420; x < 540 && !ring; ++x)
        ring = shot.at(float(x), 330)[0] > 200 && shot.at(float(x), 330)[2] < 150;
    EXPECT_TRUE(ring) << "the armature's ring";
}

// Pictures decode behind the first frames, but a frame that is saved waits for all of them.
TEST(HeadlessRun, TheFirstFrameIsAnnouncedOnceAndItsScreenshotIsComplete) {
    ScratchDir dir;
    auto run = runSkyrend(dir, headless(dir, {"--scene", "demo", "--frames", "3", "--ready-fd", "1",
                                              "--screenshot", "0:first.png"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "ready\nshown\n");
    Shot first{skytest::loadPng(dir.path("first.png"))};
    ASSERT_EQ(first.img.width(), 640);
    EXPECT_GT(first.brightness(160, 760), 500) << "the atlas ship's body";
}

// The engine library loads its picture and font modules from its own folder; an install that
// lacks them still runs, with one line for each.
TEST(HeadlessRun, AnInstallWithoutItsPictureAndFontModulesRunsWithOneLineEach) {
    ScratchDir dir;
    const std::filesystem::path bin = std::filesystem::path(SKYREND_BINARY).parent_path();
    for (const char* file : {"skyrend", "libskyrend.so"})
        std::filesystem::copy_file(bin / file, dir.path(file));
    const std::string loader = "env LD_LIBRARY_PATH=" + dir.path("");
    auto count = [](const std::string& text, const std::string& line) {
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    };
    const std::string noPictures = "no pictures: the picture module cannot be loaded";

    // The demo writes its pictures and draws text on the main thread: both lines, once.
    auto demo = skytest::runBinary(dir, dir.path("skyrend"),
                                   headless(dir, {"--frames", "5", "--scene", "demo"}), loader);
    EXPECT_EQ(demo.status, 0) << demo.err;
    EXPECT_EQ(count(demo.err, noPictures), 1u) << demo.err;
    EXPECT_EQ(count(demo.err, "no text: the font module cannot start"), 1u) << demo.err;

    // A saved frame waits for every picture on screen, so they all fail to decode before the
    // screenshot (which cannot be written without the module) ends the run.
    auto game = skytest::runBinary(dir, dir.path("skyrend"),
                                   headless(dir, {"--frames", "3", "--screenshot", "1:shot.png"}), loader);
    EXPECT_NE(game.err.find("shot.png"), std::string::npos) << game.err;
    EXPECT_EQ(count(game.err, noPictures), 1u) << game.err;
    EXPECT_EQ(game.err.find("image unreadable"), std::string::npos) << "one line, not one per picture";
}

}  // namespace
