#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/ResourceSearch.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// An installed tree (usr/games + usr/share/games/skyrend) beside a build tree (build/bin +
// build/Resources), and a bare copied folder.
class ResourceSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("skyrend-search-" + std::to_string(::getpid()));
        for (const char* dir :
             {"usr/games", "usr/share/games/skyrend", "build/bin", "build/Resources", "copy"})
            fs::create_directories(root_ / dir);
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string at(const char* rel) const { return (root_ / rel).string(); }

    fs::path root_;
};

TEST_F(ResourceSearchTest, OptionThenInstalledDataThenOnlyItsOwnBuildTree) {
    const BuildTree build{at("build/bin"), at("build/Resources")};
    struct Case {
        const char* name;
        std::string option, programDir, want;
    };
    const Case cases[] = {
        {"the option wins", at("copy"), at("usr/games"), at("copy")},
        {"a relative option is made absolute", "elsewhere/../there", at("usr/games"),
         (fs::current_path() / "there").string()},
        {"installed", "", at("usr/games"), at("usr/share/games/skyrend")},
        {"in the build tree", "", at("build/bin"), at("build/Resources")},
        {"build tree through another spelling", "", at("build/../build/bin"), at("build/Resources")},
        {"a copy never reads the build tree", "", at("copy"), at("copy/Resources")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findResourceRoot(c.option, c.programDir, build), c.want);
    }

    // The build folder renamed away: the program that was built there falls back to beside it.
    fs::rename(root_ / "build", root_ / "gone");
    EXPECT_EQ(findResourceRoot("", at("gone/bin"), build), at("gone/bin/Resources"));
}

}  // namespace
}  // namespace sky
