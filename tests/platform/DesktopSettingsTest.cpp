// The desktop window's remembered settings and where the window goes on a given screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DesktopSettings.h"

namespace {

using sky::DesktopSettings;
using sky::WindowRect;

class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test runs that go on at the same time out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() / ("sky_settings_" + std::to_string(::getpid()));
        // Neither folder is created here, so saving has to make the whole path.
        path_ = (dir_ / "skyrend" / "desktop.json").string();
        // The sink is global and holds `this`, so TearDown must take it away before the fixture is
        // destroyed.
        sky::setLogSink(
            [this](sky::LogPriority, const std::string&, const std::string& text) { log_.push_back(text); });
    }
    void TearDown() override {
        sky::setLogSink(nullptr);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::string path_;
    std::vector<std::string> log_;
};

TEST_F(SettingsFile, WhatIsSavedComesBackAndAMissingFileIsTheDefaults) {
    DesktopSettings fresh = sky::loadDesktopSettings(path_);
    EXPECT_FALSE(fresh.window);
    EXPECT_FALSE(fresh.fullscreen);
    EXPECT_TRUE(fresh.pauseOnFocusLoss);
    EXPECT_TRUE(log_.empty()) << "a first run is not a problem";

    DesktopSettings s;
    // The negative x is deliberate input: it has to come back as -40 and not be taken for a
    // missing or invalid value.
    s.window = WindowRect{-40, 12, 480, 720};
    s.fullscreen = true;
    s.pauseOnFocusLoss = false;
    ASSERT_TRUE(sky::saveDesktopSettings(path_, s)) << "its folder is created";
    DesktopSettings back = sky::loadDesktopSettings(path_);
    ASSERT_TRUE(back.window);
    EXPECT_EQ(back.window->x, -40);
    EXPECT_EQ(back.window->y, 12);
    EXPECT_EQ(back.window->w, 480);
    EXPECT_EQ(back.window->h, 720);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.pauseOnFocusLoss);
    // A successful save must leave no ".tmp" file beside the settings.
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
}

TEST_F(SettingsFile, ABrokenFileIsIgnoredWithOneLine) {
    // In order: JSON cut short, an array where an object belongs, a width of zero, a width given
    // as a string, and a flag given as a string. One bad value is enough to drop the file.
    const char* broken[] = {
        "{\"window\": {\"x\": 1",
        "[1, 2]",
        "{\"window\": {\"x\": 0, \"y\": 0, \"width\": 0, \"height\": 800}}",
        "{\"window\": {\"x\": 0, \"y\": 0, \"width\": \"533\", \"height\": 800}}",
        "{\"fullscreen\": \"yes\"}",
    };
    for (const char* text : broken) {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the load below reads it.
        std::ofstream(path_) << text;
        // Cleared for each text, so the count of one below belongs to this load alone.
        log_.clear();
        DesktopSettings s = sky::loadDesktopSettings(path_);
        EXPECT_FALSE(s.window) << text;
        EXPECT_FALSE(s.fullscreen) << text;
        EXPECT_TRUE(s.pauseOnFocusLoss) << text;
        ASSERT_EQ(log_.size(), 1u) << text;
        EXPECT_NE(log_[0].find("ignored"), std::string::npos) << log_[0];
    }
}

// The asked size is 533x800, about 2:3. On the laptop the height of 768 is the limit, so the width
// is 512 and x is (1366 - 512) / 2 = 427. On the 300-wide screen the width is the limit, giving
// 300x450 with y at (800 - 450) / 2 = 175. The saved x of 1500 lies past the laptop's 1366
// columns, so only its 400x600 size is kept and then centred.
TEST(WindowPlacement, TheWindowFitsTheScreenAndComesBackWhereItWas) {
    const WindowRect laptop{0, 0, 1366, 768};
    DesktopSettings none;
    DesktopSettings saved;
    saved.window = WindowRect{100, 50, 400, 600};
    DesktopSettings offScreen;
    offScreen.window = WindowRect{1500, 0, 400, 600};
    struct Case {
        const char* what;
        std::optional<WindowRect> usable;
        // A reference, so the three settings objects above must outlive the table.
        const DesktopSettings& settings;
        bool fromCommandLine;
        WindowRect want;
    } cases[] = {
        {"large screen: as asked", WindowRect{0, 0, 1920, 1080}, none, false, {693, 140, 533, 800}},
        {"laptop: largest 2:3 inside", laptop, none, false, {427, 0, 512, 768}},
        {"a panel on top takes 30 rows", WindowRect{0, 30, 1366, 738}, none, false, {437, 30, 492, 738}},
        {"wide but short", WindowRect{0, 0, 300, 800}, none, false, {0, 175, 300, 450}},
        {"remembered", laptop, saved, false, {100, 50, 400, 600}},
        {"remembered off this screen: size kept, centred", laptop, offScreen, false, {483, 84, 400, 600}},
        {"--window wins", laptop, saved, true, {-1, -1, 533, 800}},
        {"no display bounds", std::nullopt, none, false, {-1, -1, 533, 800}},
    };
    for (const Case& c : cases) {
        WindowRect r = sky::placeWindow(533, 800, c.usable, c.settings, c.fromCommandLine);
        EXPECT_EQ(r.x, c.want.x) << c.what;
        EXPECT_EQ(r.y, c.want.y) << c.what;
        EXPECT_EQ(r.w, c.want.w) << c.what;
        EXPECT_EQ(r.h, c.want.h) << c.what;
    }
}

}  // namespace
