// The build-time table check: the shipped tables pass, and each kind of
// broken table is refused with a message that says what is wrong.
#include "TableCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads a table from the source tree. A missing file reads as an empty string, which is why
// ShippedTablesPass asserts that the text is not empty before checking it.
std::string shipped(const std::string& name) {
    std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/assets/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first occurrence only. When the shipped table no longer holds the searched text, the
// expectation fails and the text comes back unchanged, so an outdated fixture is reported by name
// and not just as a table that unexpectedly passes.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture no longer contains: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Gives one problem per line and an empty string for no problems, so comparing with "" both tests
// for success and prints the problems on failure.
std::string joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all;
}

TEST(DataTables, ShippedTablesPass) {
    for (const char* name : {"Plane.json", "config.json", "meteorite.json"}) {
        const std::string text = shipped(name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(joined(tablecheck::checkTable(name, text)), "") << name;
        EXPECT_EQ(joined(tablecheck::saturationWarnings(name, text)), "") << name;
    }
}

// Like shipped, but for the prepared files of out-of-range values; a missing one also reads as
// empty and is caught by the caller.
std::string hostile(const std::string& name) {
    std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/tests/hostile/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DataTables, ValuesTheGameWouldSaturateAreWarnedAbout) {
    // The file names differ from the table names, so each case also says which table's rules
    // apply. The expected text is the start or a part of a warning that points at the element and
    // field concerned.
    const struct {
        const char* file;
        const char* table;
        const char* expected;
    } cases[] = {
        {"config_id3_distance_1e30.json", "config.json", "config.json[3].value: "},
        {"config_id5_nuke_1e30.json", "config.json", "config.json[5].value: "},
        {"config_id6_nukeshare_1e30.json", "config.json", "config.json[6].value: "},
        {"config_id46_dropchance_1e30.json", "config.json", "config.json[46].value: "},
        {"Plane_TradeGold_1e30.json", "Plane.json", "Plane.json[0].TradeGold: "},
        {"Plane_Power_1e30.json", "Plane.json", "row 3: \"Attack\" grown by \"Power\""},
        {"meteorite_lane_intmin.json", "meteorite.json", "meteorite.json[0].one: "},
    };
    for (const auto& c : cases) {
        const std::string text = hostile(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        EXPECT_NE(joined(tablecheck::saturationWarnings(c.table, text)).find(c.expected), std::string::npos)
            << c.file << ":\n"
            << joined(tablecheck::saturationWarnings(c.table, text));
    }
    // The text opens 101 arrays and closes one. The answer must name the depth limit of 64, not
    // merely the missing brackets.
    EXPECT_NE(joined(tablecheck::checkTable("Plane.json", "[" + std::string(100, '[') + "]"))
                  .find("nested deeper than 64"),
              std::string::npos);
}

// One refused table: what labels the case in failure messages, file selects the rules to apply,
// and expected is a fragment that must appear in the reported problems.
struct Broken {
    const char* what;
    const char* file;
    std::string text;
    const char* expected;
};

TEST(DataTables, BrokenTablesAreRefusedWithAReason) {
    const std::string plane = shipped("Plane.json");
    const std::string config = shipped("config.json");
    const std::string meteor = shipped("meteorite.json");
    // The slice runs from the comma before the row with ID 4 to the end of the file. Taking the
    // comma along matters: putting "\n]\n" in its place leaves well-formed JSON with three rows,
    // so the row count is what gets refused and not the syntax. If that row start is not found,
    // substr throws std::out_of_range.
    const std::string lastPlaneRow = plane.substr(plane.rfind(",\n  {\"ID\": 4"));
    // Most cases alter one spot of a shipped table, so the rest of it stays valid and the reported
    // reason belongs to that change. The zero-byte case gives its length, 3, because a plain
    // literal would stop at the zero and repeat the empty-file case.
    const Broken cases[] = {
        {"empty file", "config.json", "", "is empty"},
        {"zero first byte", "config.json", std::string("\0[]", 3), "is empty"},
        {"unknown table", "Other.json", "[]", "is not one of the tables"},
        {"parse error has a position", "Plane.json", "[\n  {\"ID\": 1,}\n]", "line 2, column"},
        {"object at top", "meteorite.json", "{}", "top level must be a JSON array"},
        {"three plane rows", "Plane.json", replaced(plane, lastPlaneRow, "\n]\n"), "at least 4 rows"},
        {"real where the game reads an integer", "Plane.json",
         replaced(plane, "\"HP\": 20,", "\"HP\": 20.5,"), "\"HP\" must be an integer"},
        {"zero hit points", "Plane.json", replaced(plane, "\"HP\": 200,", "\"HP\": 0,"), "positive integer"},
        {"small craft flying up", "config.json",
         replaced(config, "\"id\": 45, \"value\": -4", "\"id\": 45, \"value\": 4"), "must be negative"},
        {"distance below one a frame", "config.json",
         replaced(config, "\"id\": 3, \"value\": 75", "\"id\": 3, \"value\": 12"),
         "the distance never grows"},
        {"number given as text", "config.json",
         replaced(config, "\"id\": 43, \"value\": 60", "\"id\": 43, \"value\": \"60\""),
         "id 43: \"value\" must be a number"},
        {"upgrade format with %s", "config.json", replaced(config, "Bullet damage %d,", "Bullet damage %s,"),
         "exactly two \"%d\""},
        {"upgrade format with one %d", "config.json", replaced(config, ", next level %d.", "."),
         "exactly two \"%d\""},
        {"comment too long for its line", "config.json",
         replaced(config, "New record! The sky is yours.",
                  "New record! The sky is yours, and so are the clouds."),
         "does not fit its label"},
        {"element out of place", "config.json", replaced(config, "{\"id\": 7,", "{\"id\": 8,"),
         "different \"id\""},
        {"drop chances reach 100", "config.json",
         replaced(config, "\"id\": 49, \"value\": 4", "\"id\": 49, \"value\": 93"), "add up to 100"},
        {"missing text", "config.json",
         replaced(config, "{\"id\": 40, \"value\": \"Bullets at full power for this plane.\",",
                  "{\"id\": 40,"),
         "id 40 has no \"value\""},
        {"lane beyond five", "meteorite.json",
         replaced(meteor, "{\"one\": 3, \"time\": 1}", "{\"one\": 6, \"time\": 1}"), "lane 0..5"},
        {"fractional time", "meteorite.json",
         replaced(meteor, "{\"one\": 3, \"time\": 1}", "{\"one\": 3, \"time\": 0.5}"),
         "whole number of seconds"},
        {"pattern without meteorites", "meteorite.json",
         replaced(meteor, "{\"one\": 3, \"time\": 1}", "{\"time\": 1}"), "drops no meteorite"},
    };
    for (const Broken& c : cases) {
        const std::string problems = joined(tablecheck::checkTable(c.file, c.text));
        EXPECT_NE(problems, "") << c.what;
        // Only a fragment is looked for, so a table may report further problems beside the
        // expected one.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << ": got " << problems;
    }
}

TEST(DataTables, ShortTablesNameTheirLength) {
    std::string config = "[";
    // The comma goes before every element but the first. 49 elements are one short of the minimum
    // of 50.
    for (int i = 0; i < 49; ++i) config += std::string(i ? "," : "") + "{\"value\": 1}";
    config += "]";
    // The whole output is compared: a table that is too short must report its length alone, with
    // no complaints about the elements, although these have no "id".
    EXPECT_EQ(joined(tablecheck::checkTable("config.json", config)), "needs at least 50 elements, has 49\n");

    std::string meteor = "[";
    for (int i = 0; i < 8; ++i) meteor += std::string(i ? "," : "") + "{\"one\": 1, \"time\": 1}";
    meteor += "]";
    EXPECT_EQ(joined(tablecheck::checkTable("meteorite.json", meteor)), "needs at least 9 patterns, has 8\n");
}

TEST(DataTables, FormatScanCountsConversions) {
    struct Case {
        const char* format;
        int conversions, ints;
    };
    // "%%" prints a percent sign and counts as no conversion, while "%s" counts as one but not as
    // an integer. Flags and widths, as in "%-3i", do not hide a conversion. A lone "%" at the end
    // counts as a conversion that is not an integer.
    for (const Case& c :
         {Case{"%d -> %d", 2, 2}, Case{"100%% then %d", 1, 1}, Case{"%s %d", 2, 1},
          Case{"%5d and %-3i", 2, 2}, Case{"no conversions", 0, 0}, Case{"trailing %", 1, 0}}) {
        const auto info = tablecheck::scanFormat(c.format);
        EXPECT_EQ(info.conversions, c.conversions) << c.format;
        EXPECT_EQ(info.intConversions, c.ints) << c.format;
    }
}

}  // namespace
