/*
 * Checks the text format of replays in both directions: parsing lines into events and checkpoints,
 * handing events out by frame, and writing a file that reads back equal. Input that parses is
 * judged by its events, while bad input must give an error naming the line or the reason and leave
 * no events behind. Files without a version line still parse as long as they keep to the older
 * kinds of event, and the newer kinds need "version 2" at the top.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/KeyCode.h"
#include "engine/platform/Replay.h"

namespace {

using sky::ReplayEvent;
using Type = sky::ReplayEvent::Type;

// The text mixes what the parser must tolerate: leading spaces, a tab as separator, a Windows line
// end, a comment after an event and a last line without a newline.
TEST(Replay, ParsesEveryEventKindAndSkipsCommentsAndBlankLines) {
    auto r = sky::parseReplay(
        "# a drag\n"
        "\n"
        "3 down 320 480.5   # finger on the plane\n"
        "  4 move -10 1e3\n"
        "5 up 0 0\r\n"
        "6 key back\n"
        "7\tdialog cancel\n"
        "9 dialog confirm");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), 6u);
    const Type types[] = {Type::Down,    Type::Move,         Type::Up,
                          Type::KeyBack, Type::DialogCancel, Type::DialogConfirm};
    const int frames[] = {3, 4, 5, 6, 7, 9};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(r.events[i].type, types[i]) << i;
        EXPECT_EQ(r.events[i].frame, frames[i]) << i;
    }
    EXPECT_FLOAT_EQ(r.events[0].y, 480.5f);
    EXPECT_FLOAT_EQ(r.events[1].x, -10.0f);
    EXPECT_FLOAT_EQ(r.events[1].y, 1000.0f);
    EXPECT_EQ(r.events[0].line, 3);
}

// Covers a bad frame (not a number, negative, fractional, too large for an int), an unknown kind,
// too few or too many arguments, and numbers that are no number or not finite.
TEST(Replay, BadLinesAreReportedWithTheirLineNumber) {
    const char* bad[] = {
        "x down 1 2",   "-1 down 1 2",        "3",          "3 tap 1 2", "3 down 1",       "3 down 1 2 3",
        "3 down one 2", "3 move 1 inf",       "3 key home", "3 key",     "3 dialog maybe", "3 dialog",
        "2.5 down 1 2", "99999999999 up 1 2",
    };
    for (const char* line : bad) {
        auto r = sky::parseReplay(std::string("1 down 0 0\n# ok\n") + line + "\n");
        EXPECT_FALSE(r.ok()) << line;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(r.error.rfind("line 3: ", 0), 0u) << line << " -> " << r.error;
        EXPECT_TRUE(r.events.empty());
    }
}

// Sorted by frame but stable within one: frame 2 gives down then move, frame 5 gives up then move.
// Asking for frame 7 hands out the two events of frame 5, so events of skipped frames arrive late
// and are not lost.
TEST(Replay, EventsAreOrderedByFrameAndHandedOutFrameByFrame) {
    auto r = sky::parseReplay("5 up 1 1\n2 down 1 1\n5 move 2 2\n2 move 3 3\n");
    ASSERT_TRUE(r.ok());
    sky::ReplayCursor cursor(r.events);
    EXPECT_TRUE(cursor.take(1).empty());
    auto two = cursor.take(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].type, Type::Down) << "lines of one frame keep their file order";
    EXPECT_EQ(two[1].type, Type::Move);
    auto late = cursor.take(7);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].type, Type::Up);
    EXPECT_TRUE(cursor.finished());
}

TEST(Replay, WrittenLinesReadBackExactly) {
    auto path =
        std::filesystem::temp_directory_path() / ("sky_replay_" + std::to_string(::getpid()) + ".txt");
    using K = sky::KeyCode;
    // One or more of each event kind, in frame order, so that the list read back can be compared
    // index by index. The fractions need up to nine digits to return as the same float.
    std::vector<ReplayEvent> written = {{0, Type::Down, 123.456789f, 0.1f},
                                        {1, Type::Move, -0.0f, 959.99994f},
                                        {1, Type::Up, 640, 960},
                                        {8, Type::KeyBack},
                                        {9, Type::DialogConfirm},
                                        {9, Type::DialogCancel},
                                        {10, Type::KeyDown, 0, 0, K::Left},
                                        {11, Type::KeyUp, 0, 0, 'p'},
                                        {11, Type::KeyDown, 0, 0, '3'},
                                        {12, Type::KeyDown, 0, 0, K::Enter},
                                        {12, Type::KeyUp, 0, 0, K::Space},
                                        {13, Type::KeyDown, 0, 0, K::PadA},
                                        {13, Type::KeyUp, 0, 0, K::PadStart},
                                        {13, Type::KeyDown, 0, 0, K::PadLeft},
                                        {14, Type::PadStick, -0.37f, 1},
                                        {15, Type::Background},
                                        {20, Type::Foreground},
                                        {20, Type::AutoPause},
                                        {21, Type::Resize, 512, 768}};
    // The hash has its top bit set, so it must be written and read as an unsigned 64-bit value.
    const sky::ReplayCheck check{59, 0xfedcba9876543210ull, 1234567};
    {
        // The writer goes out of scope before the file is loaded, so its output is complete by
        // then.
        sky::ReplayWriter writer;
        // The seed is above 2147483647, the largest signed 32-bit value, and so has to be handled
        // as unsigned.
        ASSERT_TRUE(writer.open(path.string(), 4000000000u, "battle", true));
        for (const auto& e : written) writer.write(e);
        writer.write(ReplayEvent{16, Type::KeyDown, 0, 0, K::Tab});  // no use to the game: not written
        writer.write(check);
    }
    auto r = sky::loadReplay(path.string());
    // Removed before the first assertion that could leave the test early, so a failure leaves no
    // file behind. The missing-file check further down relies on it as well.
    std::filesystem::remove(path);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.version, sky::kReplayVersion);
    EXPECT_EQ(r.seed, 4000000000u);
    EXPECT_EQ(r.scene, "battle");
    EXPECT_TRUE(r.autoplay);
    // Equal sizes also prove that the Tab key left no line.
    ASSERT_EQ(r.events.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(r.events[i].frame, written[i].frame) << i;
        EXPECT_EQ(r.events[i].type, written[i].type) << i;
        EXPECT_EQ(r.events[i].code, written[i].code) << i;
        EXPECT_EQ(r.events[i].x, written[i].x) << "coordinates survive bit for bit";
        EXPECT_EQ(r.events[i].y, written[i].y);
    }
    ASSERT_EQ(r.checks.size(), 1u);
    EXPECT_EQ(r.checks[0].frame, check.frame);
    EXPECT_EQ(r.checks[0].hash, check.hash);
    EXPECT_EQ(r.checks[0].draws, check.draws);
    EXPECT_FALSE(sky::loadReplay(path.string()).ok()) << "a missing file is an error";
    // The writer does not create missing folders; open() returns false.
    sky::ReplayWriter none;
    EXPECT_FALSE(none.open("/nonexistent-dir/x.txt"));
}

TEST(Replay, RecordedLinesNeedTheirVersionAndAreCheckedLikeTheRest) {
    // `reason` is a part of the expected message, not the whole of it. The seed 4294967296 is
    // 2^32, one more than an unsigned 32-bit value can hold. Header lines such as the seed are
    // refused once an event has been read.
    struct Case {
        const char* text;
        const char* reason;  // in the error; empty: parses
    } cases[] = {
        {"1 down 0 0\n1 key back\n", ""},  // today's files: no version line
        {"1 key down left\n", "version 2"},
        {"1 background\n", "version 2"},
        {"1 10 check 00ff 3\n", "version 2"},
        {"version 3\n", "newer than this build reads (2)"},
        {"version 0\n", "'version' needs"},
        {"version 2\nseed 4294967296\n", "'seed' needs"},
        {"version 2\n1 key down left\nseed 3\n", "must come before the first event"},
        {"version 2\nscene\n", "'scene' needs"},
        {"version 2\nautoplay on\n", "'autoplay' takes nothing"},
        {"version 2\n1 key down f1\n", "unknown key 'f1'"},
        {"version 2\n1 key press left\n", "'key' needs"},
        {"version 2\n1 pad down z\n", "unknown pad button 'z'"},
        {"version 2\n1 pad stick 1.5 0\n", "from -1 to 1"},
        {"version 2\n1 resize 0 768\n", "'resize' needs"},
        {"version 2\n1 foreground now\n", "takes nothing"},
        {"version 2\n1 check xyz 3\n", "'check' needs"},
        {"version 2\nseed 7\nscene battle\n# c\n1 key down w\n1 pad stick -1 0.5\n59 check 0a 2\n", ""},
    };
    for (const Case& c : cases) {
        auto r = sky::parseReplay(c.text);
        // An empty string begins with its terminating zero, so this picks the texts that must
        // parse.
        if (!*c.reason) {
            EXPECT_TRUE(r.ok()) << c.text << " -> " << r.error;
            continue;
        }
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << " -> " << r.error;
        // After an error nothing read so far may remain, neither the events nor the checks nor the
        // seed.
        EXPECT_TRUE(r.events.empty() && r.checks.empty() && !r.seed);
    }
}

}  // namespace
