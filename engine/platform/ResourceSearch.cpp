#include "engine/platform/ResourceSearch.h"

#include <filesystem>

#include "engine/base/FileUtils.h"

namespace sky {

std::string findResourceRoot(const std::string& option, const std::string& programDir,
                             const BuildTree& build) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Absolute, so that paths resolved once under the root can be resolved again safely (and
    // the root FileUtils is given needs no second resolution).
    if (!option.empty()) return FileUtils::absoluteFolder(option);
    const fs::path program(programDir);
    const fs::path installed = program.parent_path() / "share" / "games" / "skyrend";
    if (!programDir.empty() && fs::is_directory(installed, ec)) return installed.string();
    // equivalent() is false when either folder is gone, such as a build folder renamed away.
    if (!build.programDir.empty() && !programDir.empty() && fs::equivalent(program, build.programDir, ec) &&
        fs::is_directory(build.resources, ec))
        return build.resources;
    return (program / "Resources").string();
}

}  // namespace sky
