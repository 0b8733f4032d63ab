#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Replay.h"

namespace {

using sky::ReplayEvent;
using Type = sky::ReplayEvent::Type;

TEST(Replay, ParsesEveryEventKindAndSkipsCommentsAndBlankLines)
{
    auto r = sky::parseReplay("# a drag\n"
                              "\n"
                              "3 down 320 480.5   # finger on the plane\n"
                              "  4 move -10 1e3\n"
                              "5 up 0 0\r\n"
                              "6 key back\n"
                              "7\tdialog cancel\n"
                              "9 dialog confirm");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), 6u);
    const Type types[] = {Type::Down, Type::Move, Type::Up, Type::KeyBack, Type::DialogCancel, Type::DialogConfirm};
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

TEST(Replay, BadLinesAreReportedWithTheirLineNumber)
{
    const char* bad[] = {
        "x down 1 2",         "-1 down 1 2",      "3",                  "3 tap 1 2",       "3 down 1",
        "3 down 1 2 3",       "3 down one 2",     "3 move 1 inf",       "3 key home",      "3 key",
        "3 dialog maybe",     "3 dialog",         "2.5 down 1 2",       "99999999999 up 1 2",
    };
    for (const char* line : bad) {
        auto r = sky::parseReplay(std::string("1 down 0 0\n# ok\n") + line + "\n");
        EXPECT_FALSE(r.ok()) << line;
        EXPECT_EQ(r.error.rfind("line 3: ", 0), 0u) << line << " -> " << r.error;
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(Replay, EventsAreOrderedByFrameAndHandedOutFrameByFrame)
{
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

TEST(Replay, WrittenLinesReadBackExactly)
{
    auto path = std::filesystem::temp_directory_path() / ("sky_replay_" + std::to_string(::getpid()) + ".txt");
    std::vector<ReplayEvent> written = {
        {0, Type::Down, 123.456789f, 0.1f}, {1, Type::Move, -0.0f, 959.99994f}, {1, Type::Up, 640, 960},
        {8, Type::KeyBack}, {9, Type::DialogConfirm}, {9, Type::DialogCancel}};
    {
        sky::ReplayWriter writer;
        ASSERT_TRUE(writer.open(path.string()));
        for (const auto& e : written)
            writer.write(e);
    }
    auto r = sky::loadReplay(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(r.events[i].frame, written[i].frame);
        EXPECT_EQ(r.events[i].type, written[i].type);
        EXPECT_EQ(r.events[i].x, written[i].x) << "coordinates survive bit for bit";
        EXPECT_EQ(r.events[i].y, written[i].y);
    }
    EXPECT_FALSE(sky::loadReplay(path.string()).ok()) << "a missing file is an error";
    sky::ReplayWriter none;
    EXPECT_FALSE(none.open("/nonexistent-dir/x.txt"));
}

}  // namespace
