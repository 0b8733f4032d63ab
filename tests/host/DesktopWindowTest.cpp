#include <gtest/gtest.h>

#include "BinaryRun.h"

namespace {

TEST(DesktopWindow, AScreenshotOfTheWindowShowsTheLetterboxedDesignArea) {
    std::string xvfb = SKYREND_XVFB_RUN;
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    skytest::ScratchDir dir;
    auto run = skytest::runSkyrend(
        dir,
        {"--scene", "demo", "--window", "800x800", "--frames", "40", "--screenshot", "30:window.png",
         "--profile-dir", dir.path("profile")},
        // The X, GL and D-Bus libraries keep a few allocations at exit;
        // the headless runs check our own leaks.
        "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + xvfb + " -a -s '-screen 0 1024x900x24'");
    ASSERT_EQ(run.status, 0) << run.err;
    sky::Image img = skytest::loadPng(dir.path("window.png"));
    ASSERT_EQ(img.width(), 800);
    ASSERT_EQ(img.height(), 800);
    // 640 x 960 shown whole in 800 x 800: 533 pixels wide, centred, black bars on both sides.
    auto sum = [&](int x, int y) {
        const uint8_t* p = img.pixel(x, y);
        return p[0] + p[1] + p[2];
    };
    for (int y : {100, 400, 700}) {
        EXPECT_EQ(sum(60, y), 0) << "left bar";
        EXPECT_EQ(sum(740, y), 0) << "right bar";
        EXPECT_GT(sum(400, y), 0) << "design area";
    }
    EXPECT_GT(sum(140, 400), 0) << "the area starts at x = 133";
    EXPECT_EQ(sum(128, 400), 0);
}

}  // namespace
