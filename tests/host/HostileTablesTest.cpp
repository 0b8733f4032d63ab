// Data tables with values that used to overflow in the game: the battle and the shop run on
// them (the sanitizer build stops at any undefined conversion or sum), and the load says why
// the numbers look odd.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BinaryRun.h"

namespace {

namespace fs = std::filesystem;
using skytest::runSkyrend;
using skytest::ScratchDir;

TEST(HostileTables, EachGivesALineAndARunningGame) {
    const fs::path hostile = fs::path(__FILE__).parent_path().parent_path() / "hostile";
    const fs::path resources = fs::path(SKYREND_BINARY).parent_path().parent_path() / "Resources";
    const struct {
        const char* file;
        const char* table;
        const char* line;
    } cases[] = {
        {"config_id3_distance_1e30.json", "config.json", "beyond int's range"},
        {"config_id5_nuke_1e30.json", "config.json", "beyond int's range"},
        {"config_id6_nukeshare_1e30.json", "config.json", "beyond int's range"},
        {"config_id46_dropchance_1e30.json", "config.json", "beyond int's range"},
        {"Plane_TradeGold_1e30.json", "Plane.json", "beyond int's range"},
        {"Plane_Power_1e30.json", "Plane.json", "beyond int's range"},
        {"meteorite_lane_intmin.json", "meteorite.json", "beyond int's range"},
        // Deep nesting overflowed the reader's stack.
        {"", "Plane.json", "nested deeper than 64 levels"},
        {"", "meteorite.json", "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.table);
        ScratchDir dir;
        fs::copy(resources, dir.path("res"), fs::copy_options::recursive);
        const std::string table = dir.path("res/data/") + c.table;
        if (*c.file)
            fs::copy_file(hostile / c.file, table, fs::copy_options::overwrite_existing);
        else
            std::ofstream(table, std::ios::trunc) << std::string(2000000, '[');
        // Nukes to use when cornered, and no guide in the way.
        dir.write("profile.json",
                  "{\"IsExisted\":true,\"m_HeDanCount\":50,\"m_ChongCiCount\":5,\"m_FirstGodHelp\":true,"
                  "\"m_FirstShopHelp\":false,\"m_BulletLv\":3}");
        fs::create_directories(dir.path("profile"));
        fs::rename(dir.path("profile.json"), dir.path("profile/profile.json"));
        for (const char* scene : {"battle", "shop"}) {
            auto run = runSkyrend(
                dir, {"--headless", "--no-render", "--resources", "res", "--profile-dir", "profile",
                      "--scene", scene, "--autoplay", "--seed", "5", "--seconds", "40"});
            EXPECT_EQ(run.status, 0) << scene << "\n"
                                     << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
            EXPECT_NE(run.err.find(c.line), std::string::npos) << scene;
        }
    }
}

}  // namespace
