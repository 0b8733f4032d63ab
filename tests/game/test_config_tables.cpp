/*
 * Checks how the JSON tables under data/ are read, from the raw parse up to single values. A test
 * writes its files first and then fetches the VexData instance, which loads the tables and logs
 * their faults, or loads a PlaneData row. Config values and plane rows are both looked up by
 * position in the file. Missing, short or wrongly typed data must end in defaults.
 */
#include <cfloat>
#include <cstring>

#include "JsonUtil.h"
#include "PlaneData.h"
#include "test_config_fixture.h"

namespace {

// The name also steers the test: "missing" writes no file and "broken" skips the check on the
// document, so renaming either row changes what is tested.
struct LoadCase {
    const char* name;
    std::string content;
    bool ok;
};

class JsonLoadTest : public GameDataTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(JsonLoadTest, ReportsWhetherTheFileParsed) {
    const LoadCase& c = GetParam();
    // The missing and empty rows have the same content, so the name decides whether a file is
    // written.
    if (std::strcmp(c.name, "missing") != 0) writeData("t.json", c.content);
    rapidjson::Document doc;
    doc.SetObject();
    // A marker member: if a failed load cleared or replaced the document, it would be gone.
    doc.AddMember("untouched", 1, doc.GetAllocator());
    EXPECT_EQ(JsonUtil::getDoc(doc, "data/t.json"), c.ok);
    if (c.ok) {
        EXPECT_TRUE(doc.IsArray());
    } else if (std::strcmp(c.name, "broken") != 0) {
        // Missing and empty files leave the document as it was.
        EXPECT_TRUE(doc.IsObject() && doc.HasMember("untouched"));
    }
}

// The explicit length 4 keeps the zero byte and the three characters after it; built from the bare
// literal the string would be empty and the row would repeat the empty one.
INSTANTIATE_TEST_SUITE_P(Files, JsonLoadTest,
                         ::testing::Values(LoadCase{"missing", "", false}, LoadCase{"empty", "", false},
                                           LoadCase{"zero_first_byte", std::string("\0[1]", 4), false},
                                           LoadCase{"broken", "[1, 2", false},
                                           LoadCase{"good", "[1, 2]", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, ConfigValuesReadByPosition) {
    writeStandardTables();
    VexData* d = VexData::GetInstance();
    EXPECT_FLOAT_EQ(d->GetConfigData_Float(45), 3.0f);
    EXPECT_STREQ(d->GetConfigData_String(11), "plane one");
    EXPECT_STREQ(d->GetConfigData_String(14), "%d to %d");
    // The spawn intervals are copied from values 41..43 at load.
    EXPECT_FLOAT_EQ(d->m_LittlePlaneInterval, 2.0f);
    EXPECT_FLOAT_EQ(d->m_BigPlaneInterval, 12.0f);
    EXPECT_FLOAT_EQ(d->m_BossInterval, 60.0f);
}

// Numbers beyond a float or an int stop at the limits, with one line for the table.
TEST_F(GameDataTest, HugeConfigValuesSaturateWithOneLine) {
    writeData("Plane.json", planeRows());
    // Both 1e40 and -1e300 are valid doubles, so the file parses and the limit is met when they
    // are narrowed. Value 45 fits and must come through unchanged.
    writeData("config.json", configTable({{3, 1e40}, {5, -1e300}, {45, 3.0}}));
    LogCapture log;
    VexData* d = VexData::GetInstance();
    EXPECT_EQ(d->GetConfigData_Float(3), FLT_MAX);
    EXPECT_EQ(d->GetConfigData_Float(5), -FLT_MAX);
    EXPECT_EQ(d->GetConfigData_Float(45), 3.0f);
    // Both large values are counted in the single line, which is why it says 2.
    EXPECT_EQ(log.count("data/config.json: 2 value(s) beyond int's range"), 1);
}

// Every faulty shape reads as the default: 0 for numbers, "" (never null) for texts.
struct BadConfigCase {
    const char* name;
    std::string config;  // empty: no file at all
};

// Builds an array of n ones, the first written outside the loop so that no comma leads: 3 gives
// [1,1,1]. An n below 1 still gives one element.
std::string numberArray(int n) {
    std::string s = "[1";
    for (int i = 1; i < n; ++i) s += ",1";
    return s + "]";
}

class BadConfigTest : public GameDataTest, public ::testing::WithParamInterface<BadConfigCase> {};

TEST_P(BadConfigTest, ReadsDefaults) {
    writeData("Plane.json", planeRows());
    if (!GetParam().config.empty()) writeData("config.json", GetParam().config);
    VexData* d = VexData::GetInstance();
    // The ids take in the first and last of the 50 elements and 120 past the end. In the
    // ten-element table id 0 is inside but was given no value, and the others lie beyond it.
    for (unsigned id : {0u, 41u, 45u, 46u, 49u, 120u}) EXPECT_EQ(d->GetConfigData_Float(id), 0.0f) << id;
    for (unsigned id : {11u, 14u, 40u, 120u}) {
        const char* s = d->GetConfigData_String(id);
        ASSERT_NE(s, nullptr) << id;
        EXPECT_STREQ(s, "") << id;
    }
    // The interval is copied from value 41, so the default must reach the copy too.
    EXPECT_EQ(d->m_LittlePlaneInterval, 0.0f);
}

// The wrong_types row puts texts where numbers are read and numbers where texts are read. The last
// row has the full 50 elements, but each is a bare 1 with no member to look up.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadConfigTest,
    ::testing::Values(BadConfigCase{"no_file", ""}, BadConfigCase{"not_json", "{value"},
                      BadConfigCase{"object_at_top", "{\"value\": 3}"},
                      BadConfigCase{"too_short", GameDataTest::configTable({{5, 2.0}}, 10)},
                      BadConfigCase{"no_value_members", GameDataTest::configTable({})},
                      BadConfigCase{"wrong_types", GameDataTest::configTable({{0, std::string("1")},
                                                                              {41, std::string("2")},
                                                                              {45, std::string("3")},
                                                                              {46, std::string("x")},
                                                                              {49, std::string("x")},
                                                                              {11, 7.0},
                                                                              {14, 8.0},
                                                                              {40, 9.0}})},
                      BadConfigCase{"elements_not_objects", numberArray(50)}),
    [](const auto& info) { return std::string(info.param.name); });

// Each faulty table is named once at load, with the problem.
struct LoadLogCase {
    const char* name;
    std::string plane;
    std::string config;
    std::vector<std::string> expected;  // parts of one log line each
};

class LoadLogTest : public GameDataTest, public ::testing::WithParamInterface<LoadLogCase> {};

TEST_P(LoadLogTest, NamesTheFileAndTheProblem) {
    const LoadLogCase& c = GetParam();
    writeData("Plane.json", c.plane);
    writeData("meteorite.json", "[]");
    if (!c.config.empty()) writeData("config.json", c.config);
    LogCapture log;
    VexData::GetInstance();
    // A count of exactly 1 also fails when the same fault is logged twice.
    for (const std::string& part : c.expected)
        EXPECT_EQ(log.count(part), 1) << part << "\n" << ::testing::PrintToString(log.lines);
    if (c.expected.empty()) {
        EXPECT_EQ(log.count("VexData"), 0);
        EXPECT_EQ(log.count("JsonUtil"), 0);
    }
}

// In the parse_error text the first element ends at offset 12 and its comma is at 13, so the
// second comma, where a value should stand, is at offset 14.
INSTANTIATE_TEST_SUITE_P(
    Tables, LoadLogTest,
    ::testing::Values(
        LoadLogCase{"good",
                    GameDataTest::planeRows(),
                    GameDataTest::configTable({{41, 1.0}, {11, std::string("a")}}),
                    {}},
        LoadLogCase{"short_tables",
                    GameDataTest::planeRows(2),
                    GameDataTest::configTable({}, 10),
                    {"data/Plane.json: 2 elements, 4 needed", "data/config.json: 10 elements, 50 needed"}},
        LoadLogCase{"parse_error",
                    GameDataTest::planeRows(),
                    "[{\"value\": 1},, ]",
                    {"data/config.json: parse error at offset 14: Invalid value."}},
        LoadLogCase{"missing_config", GameDataTest::planeRows(), "", {"data/config.json is missing"}},
        LoadLogCase{"wrong_types",
                    "[{\"HP\":\"x\"},{},{},{}]",
                    GameDataTest::configTable({{41, std::string("2")}, {14, 3.0}}),
                    {"data/Plane.json: row 0 \"HP\" is not a number",
                     "data/config.json: element 41 \"value\" is not a number",
                     "data/config.json: element 14 \"value\" is not a string"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, PlaneRowsAreChosenByPosition) {
    // Rows swapped in the file, and the ID member says nothing about the row.
    writeData("Plane.json",
              "[{\"ID\":7,\"HP\":200},{\"ID\":7,\"HP\":100},{},{\"HP\":120.9,\"Attack\":30,\"Power\":0.1,"
              "\"TradeGold\":2.5,\"DropPower\":0.05}]");
    writeData("config.json", configTable({}));
    PlaneData p;
    p.LoadData(0);
    EXPECT_EQ(p.HP, 200);
    p.LoadData(1);
    EXPECT_EQ(p.HP, 100);
    p.LoadData(3);
    // Row 3 has no ID member, so an ID left by the earlier loads must give way to 0.
    EXPECT_EQ(p.ID, 0);
    EXPECT_EQ(p.HP, 120);  // a real read as an integer is truncated
    EXPECT_EQ(p.Attack, 30);
    EXPECT_FLOAT_EQ(p.Power, 0.1f);
    EXPECT_FLOAT_EQ(p.TradeGold, 2.5f);
    EXPECT_FLOAT_EQ(p.DropPower, 0.05f);
    p.LoadData(2);  // an empty row clears what the last read left
    EXPECT_EQ(p.HP, 0);
    EXPECT_EQ(p.Attack, 0);
    EXPECT_EQ(p.Power, 0.0f);
}

TEST_F(GameDataTest, ShortOrBadPlaneTableReadsZeros) {
    writeData("Plane.json", "[{\"HP\":\"many\",\"Attack\":null,\"Power\":true,\"Gold\":[1]},{\"HP\":5}]");
    writeData("config.json", configTable({}));
    PlaneData p;
    p.LoadData(0);
    EXPECT_EQ(p.HP, 0);
    EXPECT_EQ(p.Attack, 0);
    EXPECT_EQ(p.Power, 0.0f);
    EXPECT_EQ(p.Gold, 0.0f);
    // Rows 2 and 3 are missing from the short table, and 99 and -1 are outside even a full one. HP
    // is set to 42 before each load, so the 0 must come from LoadData and not from the load
    // before.
    for (int row : {2, 3, 99, -1}) {
        p.HP = 42;
        p.LoadData(row);
        EXPECT_EQ(p.HP, 0) << row;
    }
}

}  // namespace
