#pragma once
// Build-time checks of the three data tables, so a malformed table fails the
// asset build instead of tripping an assertion in the game.
#include <string>
#include <string_view>
#include <vector>

namespace tablecheck {

/// Checks the JSON text of the table named `fileName` ("Plane.json",
/// "config.json" or "meteorite.json"). Returns one message per problem;
/// empty when the table is fine. Parse errors carry line and column.
std::vector<std::string> checkTable(std::string_view fileName, std::string_view text);

/// Values the game can read but would have to stop at int's limits when it turns them into
/// whole numbers (rewards, damage, distance, chances): legal, yet surely not meant. Printed as
/// warnings; they do not fail the build. Empty for a table that does not parse.
std::vector<std::string> saturationWarnings(std::string_view fileName, std::string_view text);

/// Number of "%" conversions in a printf format, and whether each is "%d".
struct FormatInfo {
    int conversions = 0;
    int intConversions = 0;
};
FormatInfo scanFormat(std::string_view format);

}  // namespace tablecheck
