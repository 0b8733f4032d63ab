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

/// Number of "%" conversions in a printf format, and whether each is "%d".
struct FormatInfo {
  int conversions = 0;
  int intConversions = 0;
};
FormatInfo scanFormat(std::string_view format);

}  // namespace tablecheck
