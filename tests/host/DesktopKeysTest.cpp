// The window on a 1366 x 768 screen without a window manager: it lies whole on the screen, a
// battle flown with the arrow keys, left and come back to (focus), resized and paused with P is
// recorded, and the recording replays headless to the same game.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>

#include "BinaryRun.h"

namespace {

// Drives the window with xdotool while it runs, then waits for it to end.
const char* kScript = R"(set -u
"$1" --scene battle --profile-dir profile --record rec.txt --frames 900 --dump-state window.json 2>window.err &
PID=$!
W=$(xdotool search --sync --onlyvisible --name '^Skyrend$' | head -1)
xwininfo -id "$W" > geometry.txt
xdotool windowfocus --sync "$W"
sleep 5                      # the plane has flown in
# Held a whole second, so a loaded machine's slow frames still see it down for a while.
xdotool keydown Right; sleep 1; xdotool keyup Right
sleep 0.3
xdotool windowfocus 0        # the player looks elsewhere ...
sleep 0.5
xdotool windowfocus --sync "$W"   # ... and comes back to a paused battle
sleep 0.5
xdotool key p                # continue
sleep 0.3
xdotool windowsize "$W" 400 600
sleep 0.3
xdotool keydown Up; sleep 0.3; xdotool keyup Up
xdotool key p                # pause
wait $PID
echo $? > status.txt
)";

const char* kProfile = R"({"IsExisted":true,"m_FirstGodHelp":true,"m_FirstShopHelp":false,"m_HeDanCount":1})";

// The frame number that starts the line holding what, or -1.
int frameBefore(const std::string& rec, const std::string& what) {
    const auto at = rec.find(what);
    if (at == std::string::npos) return -1;
    const auto start = rec.rfind('\n', at);
    return std::stoi(rec.substr(start == std::string::npos ? 0 : start + 1));
}

int geometry(const std::string& text, const std::string& field) {
    auto at = text.find(field);
    return at == std::string::npos ? -99999 : std::stoi(text.substr(at + field.size()));
}

TEST(DesktopKeys, ABattleFlownWithKeysInAWindowThatFitsReplaysHeadlessToTheSameGame) {
    std::string xvfb = SKYREND_XVFB_RUN;
    if (xvfb.empty() || std::system("command -v xdotool >/dev/null && command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "xvfb-run, xdotool or xwininfo is not installed";
    skytest::ScratchDir dir;
    dir.write("drive.sh", kScript);
    std::filesystem::create_directories(dir.path("profile"));
    dir.write("profile/profile.json", kProfile);
    std::string cmd = "cd '" + dir.path("") + "' && XDG_CONFIG_HOME='" + dir.path("config") +
                      "' ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + xvfb +
                      " -a -s '-screen 0 1366x768x24' sh drive.sh '" + SKYREND_BINARY + "' >drive.log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << dir.read("drive.log");
    ASSERT_EQ(dir.read("status.txt"), "0\n") << dir.read("window.err");

    const std::string geo = dir.read("geometry.txt");
    const int x = geometry(geo, "Absolute upper-left X:"), y = geometry(geo, "Absolute upper-left Y:");
    const int w = geometry(geo, "Width:"), h = geometry(geo, "Height:");
    EXPECT_GE(x, 0) << geo;
    EXPECT_GE(y, 0) << geo;
    EXPECT_LE(x + w, 1366) << geo;
    EXPECT_LE(y + h, 768) << geo;
    EXPECT_EQ(w, 512) << geo;
    EXPECT_EQ(h, 768) << geo;

    const std::string rec = dir.read("rec.txt");
    for (const char* line : {"version 2\n", "\nseed ", "\nscene battle\n", " key down right\n",
                             " key up right\n", " background\n", " foreground\n", " autopause\n",
                             " resize 400 600\n", " key down p\n", " key down up\n", " check "})
        EXPECT_NE(rec.find(line), std::string::npos) << line << " in\n" << rec;

    // The same starting profile, no window, no --seed: the recording says it all.
    std::filesystem::create_directories(dir.path("again"));
    dir.write("again/profile.json", kProfile);
    auto replay =
        skytest::runSkyrend(dir, {"--headless", "--no-render", "--replay", "rec.txt", "--profile-dir",
                                  dir.path("again"), "--frames", "900", "--dump-state", "headless.json"});
    ASSERT_EQ(replay.status, 0) << replay.err;

    rapidjson::Document window, headless;
    window.Parse(dir.read("window.json").c_str());
    headless.Parse(dir.read("headless.json").c_str());
    ASSERT_TRUE(window.IsObject() && headless.IsObject());
    rapidjson::Value& a = window["game"];
    rapidjson::Value& b = headless["game"];
    // Only the headless sound backend keeps a list and totals of what it was asked to play.
    for (const char* member : {"audioRequests", "audioTotals"}) {
        a.RemoveMember(member);
        b.RemoveMember(member);
    }
    EXPECT_TRUE(a == b);

    // A quarter second into the right arrow's hold the plane is right of where it flew in. (Later
    // it may be anywhere, or shot down: the frames the keys fell on depend on the window's speed.)
    const int down = frameBefore(rec, " key down right\n"), up = frameBefore(rec, " key up right\n");
    ASSERT_LT(down, up) << "the arrow was held over frames:\n" << rec;
    std::filesystem::create_directories(dir.path("held"));
    dir.write("held/profile.json", kProfile);
    auto held = skytest::runSkyrend(
        dir, {"--headless", "--no-render", "--replay", "rec.txt", "--profile-dir", dir.path("held"),
              "--frames", std::to_string(std::min(up, down + 15) + 1), "--dump-state", "held.json"});
    ASSERT_EQ(held.status, 0) << held.err;
    rapidjson::Document at;
    at.Parse(dir.read("held.json").c_str());
    ASSERT_TRUE(at.IsObject() && at["game"].HasMember("player") && at["game"]["player"].HasMember("x"))
        << rec;
    EXPECT_GT(at["game"]["player"]["x"].GetFloat(), 0.0f) << "flown to the right:\n" << rec;
}

}  // namespace
