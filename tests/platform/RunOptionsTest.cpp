#include <gtest/gtest.h>

#include "engine/platform/RunOptions.h"

namespace {

using sky::parseRunOptions;

TEST(RunOptions, ParsesEveryOptionInBothSpellings) {
    auto r = parseRunOptions({"--headless",     "--scene",
                              "demo",           "--seconds=5",
                              "--seed",         "42",
                              "--profile-dir",  "/p",
                              "--resources=/r", "--replay",
                              "in.txt",         "--screenshot",
                              "120:shot.png",   "--screenshot=0:a:b.png",
                              "--dump-state",   "s.json",
                              "--autoplay",     "--audio",
                              "--window",       "800x600",
                              "--ready-fd",     "3"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless && o.autoplay && o.realAudio);
    EXPECT_FALSE(o.noRender || o.help);
    EXPECT_EQ(o.scene, "demo");
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.profileDir, "/p");
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.replay, "in.txt");
    EXPECT_EQ(o.dumpState, "s.json");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 120);
    EXPECT_EQ(o.screenshots[0].path, "shot.png");
    EXPECT_EQ(o.screenshots[1].path, "a:b.png") << "only the first colon splits";
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.readyFd, 3);
}

TEST(RunOptions, DefaultsAndHelp) {
    auto none = parseRunOptions(std::vector<std::string>{});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.frames);
    EXPECT_FALSE(none.options.seed);

    auto help = parseRunOptions({"--help", "--no-render"});
    ASSERT_TRUE(help.ok()) << "help wins over a bad combination";
    EXPECT_TRUE(help.options.help);
    std::string text = sky::runOptionsHelp("skyrend");
    for (const char* opt : {"--headless", "--no-render", "--scene", "--frames", "--seconds", "--seed",
                            "--profile-dir", "--resources", "--replay", "--record", "--screenshot",
                            "--dump-state", "--autoplay", "--window", "--audio", "--ready-fd"})
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
}

TEST(RunOptions, RejectsBadInputWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mention;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "-3"}, "-3"},
        {{"--seconds", "nan"}, "nan"},
        {{"--seconds", "-1"}, "-1"},
        {{"--frames", "5", "--seconds", "1"}, "once"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--screenshot", "120"}, "FRAME:PATH"},
        {{"--screenshot", "x:shot.png"}, "FRAME:PATH"},
        {{"--screenshot", "5:"}, "FRAME:PATH"},
        {{"--window", "800"}, "WIDTHxHEIGHT"},
        {{"--ready-fd", "-1"}, "--ready-fd"},
        {{"--ready-fd", "stdout"}, "--ready-fd"},
        {{"--window", "0x600"}, "WIDTHxHEIGHT"},
        {{"--headless=yes"}, "takes no value"},
        {{"--scene", ""}, "scene name"},
        {{"--no-render"}, "--headless"},
        {{"--headless", "--no-render", "--screenshot", "1:a.png"}, "drawing"},
        {{"--headless", "--record", "r.txt"}, "desktop"},
        {{"--replay", "r.txt", "--record", "r.txt"}, "same file"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--headless", "--frames", "10", "--screenshot", "10:a.png"}, "past the last frame"},
    };
    for (const auto& c : cases) {
        auto r = parseRunOptions(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
    }
}

}  // namespace
