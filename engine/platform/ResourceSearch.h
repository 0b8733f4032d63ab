#pragma once
// Where the desktop program finds its Resources tree.

#include <string>

namespace sky {

/// The build tree a program was built in: its program folder and its Resources tree.
struct BuildTree {
    std::string programDir;
    std::string resources;
};

/// `--resources` when given (made absolute); else the installed data folder beside the program
/// (PREFIX/games/skyrend reads PREFIX/share/games/skyrend); else, only for the program that
/// still sits in its build tree's program folder, that tree's Resources; else ./Resources
/// beside the program. An installed program never reads the build tree.
std::string findResourceRoot(const std::string& option, const std::string& programDir,
                             const BuildTree& build);

}  // namespace sky
