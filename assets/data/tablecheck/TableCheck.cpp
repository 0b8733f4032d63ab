/*
 * Validates the game's JSON data tables and returns the findings as readable messages, with an
 * empty list meaning nothing was found. checkTable picks a checker by file name, rejects input
 * that is empty, too deeply nested or unparsable, and only then hands the array to that checker.
 * The checkers append to one shared list and carry on after a bad row, so one run reports many
 * problems, but they stop early if the table is too short to index. saturationWarnings is a
 * separate pass for numbers that parse well but lie beyond int's range. scanFormat supports the
 * config checker by counting printf-style conversions.
 */
#include "TableCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/JsonDepth.h"

namespace tablecheck {
namespace {

using rapidjson::Value;
using Problems = std::vector<std::string>;

std::string at(std::string_view what, std::size_t index) {
    return std::string(what) + " " + std::to_string(index);
}

std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The game reads "ID", "HP" and "Attack" with the integer getter, which asserts on reals.
void checkPlane(const Value& root, Problems& out) {
    constexpr std::size_t kRows = 4;  // small craft, heavy craft, boss, player
    // Returns at once, because the row roles depend on position and a short table has some of them
    // missing.
    if (root.Size() < kRows) {
        out.push_back("needs at least 4 rows, has " + std::to_string(root.Size()));
        return;
    }
    static constexpr std::array kIntegers{"ID", "HP", "Attack"};
    static constexpr std::array kReals{"Power", "Gold", "Glass", "TradeGold", "TradeGlass", "DropPower"};
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        const Value& row = root[i];
        if (!row.IsObject()) {
            out.push_back(at("row", i) + " is not an object");
            continue;
        }
        for (const char* key : kIntegers) {
            // HasMember has to come first: RapidJSON's operator[] asserts on a missing key. IsInt
            // also refuses 5.0, since a number written with a fraction is stored as a real.
            if (row.HasMember(key) && !row[key].IsNull() && !row[key].IsInt())
                out.push_back(at("row", i) + ": \"" + key + "\" must be an integer");
        }
        for (const char* key : kReals) {
            if (row.HasMember(key) && !row[key].IsNull() && !row[key].IsNumber())
                out.push_back(at("row", i) + ": \"" + key + "\" must be a number");
        }
        if (i < kRows) {
            // Zero hit points kill a craft on its first frame; zero attack makes the player harmless.
            for (const char* key : {"HP", "Attack"}) {
                // Here the field is mandatory, unlike in the loops above. A real number such as
                // 2.5 in row 0 is therefore reported twice, once for its type and once for not
                // being a positive integer.
                if (!row.HasMember(key) || !row[key].IsInt() || row[key].GetInt() <= 0)
                    out.push_back(at("row", i) + ": \"" + key + "\" must be a positive integer");
            }
        }
    }
}

// Unused elements still have to be objects with a matching "id", but their "value" is not looked
// at.
enum class Kind { Unused, Number, Text };

struct ConfigRule {
    Kind kind = Kind::Unused;
    std::size_t maxLength = 0;  // texts: fits its label
};

// The single map from element position to expected content. Positions it does not name, such as 1,
// 7 to 10, 20 and 30, fall through to Unused. A Number rule leaves maxLength at 0, which is never
// consulted for numbers.
ConfigRule ruleFor(std::size_t id) {
    if (id == 0 || (id >= 2 && id <= 6) || (id >= 41 && id <= 49)) return {Kind::Number};
    if (id >= 11 && id <= 13) return {Kind::Text, 60};                              // hangar, 320 wide
    if (id >= 14 && id <= 19) return {Kind::Text, 60};                              // shop details, 270 wide
    if ((id >= 21 && id <= 29) || (id >= 31 && id <= 39)) return {Kind::Text, 42};  // one line of 510
    if (id == 40) return {Kind::Text, 60};
    return {};
}

// Gives 0.0 for anything that is not a proper number, so the range checks can run on a table that
// already has type errors. The index is not checked here: the caller must have made sure the table
// is long enough.
double number(const Value& root, std::size_t id) {
    const Value& v = root[static_cast<rapidjson::SizeType>(id)];
    return v.IsObject() && v.HasMember("value") && v["value"].IsNumber() ? v["value"].GetDouble() : 0.0;
}

// Needs a table of at least 50 elements. A missing value reads as 0, so rules that demand a
// positive or negative number report it again, while a missing drop chance passes as zero.
void checkConfigRanges(const Value& root, Problems& out) {
    auto need = [&](bool ok, std::size_t id, const char* why) {
        if (!ok) out.push_back(at("id", id) + ": " + why);
    };
    need(number(root, 0) > 0, 0, "the meteorite warning must last more than 0 s, or no meteorite ever falls");
    need(number(root, 2) > 0, 2, "meteorites must fall down (positive speed)");
    // The distance keeps no fraction between frames: below one unit a frame at 60 fps it never grows.
    need(number(root, 3) / 60.0 >= 1.05, 3, "must be at least 63 per second, or the distance never grows");
    for (std::size_t id : {41u, 42u, 43u, 44u})
        need(number(root, id) > 0, id, "a spawn interval must be positive");
    need(number(root, 45) < 0, 45, "must be negative so formations above the screen fly down into it");
    double chances = 0;
    for (std::size_t id = 46; id <= 49; ++id) {
        need(number(root, id) >= 0, id, "a drop chance cannot be negative");
        chances += number(root, id);
    }
    // Chances of 10, 20, 30 and 39 add up to 99 and pass; one more point reaches 100 and fails.
    // The message is filed under id 49, the last of the four.
    need(chances < 100, 49, "the four drop chances add up to 100 or more: every kill would drop a power-up");
}

void checkConfig(const Value& root, Problems& out) {
    constexpr std::size_t kElements = 50;  // 49 is the highest id read
    // This guard also protects checkConfigRanges, which indexes up to 49 without checking.
    if (root.Size() < kElements) {
        out.push_back("needs at least 50 elements, has " + std::to_string(root.Size()));
        return;
    }
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        const Value& e = root[i];
        if (!e.IsObject()) {
            out.push_back(at("id", i) + " is not an object");
            continue;
        }
        // An optional "id" guards against a row inserted or removed by hand.
        if (e.HasMember("id") && (!e["id"].IsUint() || e["id"].GetUint() != i))
            out.push_back(at("element", i) + " carries a different \"id\"; elements are read by position");
        const ConfigRule rule = ruleFor(i);
        if (rule.kind == Kind::Unused) continue;
        if (!e.HasMember("value")) {
            out.push_back(at("id", i) + " has no \"value\"");
            continue;
        }
        const Value& v = e["value"];
        if (rule.kind == Kind::Number) {
            if (!v.IsNumber()) out.push_back(at("id", i) + ": \"value\" must be a number");
            continue;
        }
        if (!v.IsString() || v.GetStringLength() == 0) {
            out.push_back(at("id", i) + ": \"value\" must be a non-empty text");
            continue;
        }
        const std::string_view text(v.GetString(), v.GetStringLength());
        if (text.size() > rule.maxLength)
            out.push_back(at("id", i) + ": text longer than " + std::to_string(rule.maxLength) +
                          " characters does not fit its label");
        const FormatInfo format = scanFormat(text);
        // This text takes two integers, and a printf-style call reads its arguments by the
        // conversions it meets, so a missing, extra or differently typed one would misread them.
        // Both counts must be 2: "%d %d %s" fails on the first and "%d %s" on the second.
        if (i == 14) {
            if (format.conversions != 2 || format.intConversions != 2)
                out.push_back("id 14: the upgrade format needs exactly two \"%d\" and no other conversion");
        }
    }
    // Runs even when the loop found errors, so type and range problems appear in the same report.
    checkConfigRanges(root, out);
}

void checkMeteorite(const Value& root, Problems& out) {
    constexpr std::size_t kPatterns = 9;  // eight for the early stages, the rest for later ones
    if (root.Size() < kPatterns) {
        out.push_back("needs at least 9 patterns, has " + std::to_string(root.Size()));
        return;
    }
    static constexpr std::array kPlaces{"one", "two", "three", "four", "five", "six", "seven", "eight"};
    for (rapidjson::SizeType i = 0; i < root.Size(); ++i) {
        const Value& p = root[i];
        if (!p.IsObject()) {
            out.push_back(at("pattern", i) + " is not an object");
            continue;
        }
        // Counts only valid, non-zero lanes. Lane 0 means the same as leaving the key out, and an
        // out-of-range lane is not counted, so a pattern whose only lane is 7 gets both the lane
        // message and the empty-pattern one.
        int meteorites = 0;
        for (const char* key : kPlaces) {
            if (!p.HasMember(key)) continue;
            const Value& lane = p[key];
            if (!lane.IsInt() || lane.GetInt() < 0 || lane.GetInt() > 5)
                out.push_back(at("pattern", i) + ": \"" + key + "\" must be a lane 0..5");
            else if (lane.GetInt() != 0)
                ++meteorites;
        }
        // Unlike the lanes, "time" is mandatory, and a value such as 2.0 is refused because it is
        // stored as a real.
        if (!p.HasMember("time") || !p["time"].IsInt() || p["time"].GetInt() < 0)
            out.push_back(at("pattern", i) + ": \"time\" must be a whole number of seconds, 0 or more");
        if (meteorites == 0) out.push_back(at("pattern", i) + " drops no meteorite");
    }
}

// Every number beyond int's range, named by its place in the table.
void beyondInt(const Value& v, const std::string& where, Problems& out) {
    constexpr double kLimit = 2147483647.0;
    if (v.IsNumber()) {
        const double d = v.GetDouble();
        // The range is -2147483648 to 2147483647. Written as a negated "inside" test, it would
        // also catch a NaN, which fails both comparisons.
        if (!(d >= -kLimit - 1 && d <= kLimit))
            out.push_back(where + ": " + std::to_string(d) +
                          " is beyond int's range; the game would saturate it");
    } else if (v.IsArray()) {
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
            beyondInt(v[i], where + "[" + std::to_string(i) + "]", out);
    } else if (v.IsObject()) {
        for (const auto& m : v.GetObject()) beyondInt(m.value, where + "." + m.name.GetString(), out);
    }
}

}  // namespace

std::vector<std::string> saturationWarnings(std::string_view fileName, std::string_view text) {
    Problems out;
    // Input that cannot be examined gives no warnings here; checkTable is the one that reports
    // empty, too deep or malformed text. The file name is not restricted, so the general scan
    // works on any array table.
    if (text.empty() || !sky::jsonDepthWithin(text)) return out;
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) return out;
    beyondInt(doc, std::string(fileName), out);
    // The shop's damage text and the player's attack grow with the bullet level, up to 39.
    if (fileName == "Plane.json" && doc.Size() > 3 && doc[3].IsObject()) {
        const Value& row = doc[3];
        const auto num = [&](const char* key) {
            return row.HasMember(key) && row[key].IsNumber() ? row[key].GetDouble() : 0.0;
        };
        // Growth is linear in the level: Attack 100 with Power 0.1 becomes 100 * (1 + 3.9) = 490.
        // Each input may fit an int while the product does not, which the scan of single numbers
        // above cannot notice. A missing Power counts as 0 and leaves Attack unchanged.
        const double attack = num("Attack") * (1.0 + 39.0 * num("Power"));
        if (!(std::fabs(attack) <= 2147483647.0))
            out.push_back(
                "row 3: \"Attack\" grown by \"Power\" at bullet level 39 is beyond int's range; the game "
                "would saturate it");
    }
    return out;
}

// "%d of %5.1f %%" gives 2 conversions, 1 of them an integer: the flags, width and precision "5.1"
// are skipped to reach the f, and "%%" is a literal percent sign. A length modifier such as in
// "%ld" is not skipped, so it counts as a conversion but not as an integer one. A lone "%" at the
// end counts as a conversion too.
FormatInfo scanFormat(std::string_view format) {
    FormatInfo info;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        ++info.conversions;
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0123456789.", format[j])) ++j;
        if (j < format.size() && (format[j] == 'd' || format[j] == 'i')) ++info.intConversions;
        // Continues after the conversion letter, so no part of this conversion is read twice.
        i = j;
    }
    return info;
}

std::vector<std::string> checkTable(std::string_view fileName, std::string_view text) {
    Problems out;
    void (*check)(const Value&, Problems&) = nullptr;
    // Names are compared exactly, including case, and without any folder in front, so the caller
    // passes the bare file name.
    if (fileName == "Plane.json") check = checkPlane;
    if (fileName == "config.json") check = checkConfig;
    if (fileName == "meteorite.json") check = checkMeteorite;
    if (!check) return {"is not one of the tables Plane.json, config.json, meteorite.json"};

    // The game counts a file that starts with a zero byte as missing.
    if (text.empty() || text.front() == '\0') return {"is empty"};
    // Must come before the parse, because RapidJSON's default parser recurses once per nesting
    // level and very deep input could exhaust the stack.
    if (!sky::jsonDepthWithin(text))
        return {"nested deeper than " + std::to_string(sky::kJsonMaxDepth) + " levels"};
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) {
        const auto [line, column] = lineAndColumn(text, doc.GetErrorOffset());
        return {"line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError())};
    }
    // The checkers call Size and index by number, which RapidJSON allows only on arrays, so any
    // other top level has to stop here.
    if (!doc.IsArray()) return {"the top level must be a JSON array"};
    check(doc, out);
    return out;
}

}  // namespace tablecheck
