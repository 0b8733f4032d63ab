// The data tables: each input is tried as every one of the three tables, through the table
// checker and through the game's own reading of it (the others stay the shipped ones).
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "PlaneData.h"
#include "TableCheck.h"
#include "VexData.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"

namespace {

// Writes each input over one data table at a time, with the source copies of the other two beside
// it, and has the game's readers go through the result. The checker's verdict on the same text is
// dropped, so a table it rejects is still read. The folders are set up once per process, while the
// files are rewritten for every round.
const char* const kTables[] = {"Plane.json", "config.json", "meteorite.json"};

void readEverything() {
    // Dropping the instance first keeps tables held from the previous round out of this reading.
    VexData::DestroyInstance();
    VexData* data = VexData::GetInstance();
    for (int row = 0; row < 4; ++row) {
        PlaneData plane;
        plane.LoadData(row);
    }
    for (unsigned id = 0; id < 64; ++id) {
        (void)data->GetConfigData_Float(id);
        // Each id from 0 to 63 must give a string, whatever the table holds.
        SKY_FUZZ_CHECK(data->GetConfigData_String(id) != nullptr);
    }
    for (int plane = 0; plane < 3; ++plane) {
        data->m_PlayerPlaneIndex = plane;
        BulletInfo info;
        data->GetBulletInfo(info);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool setUp = [] {
        sky::fuzz::quietLogs();
        const auto& dir = sky::fuzz::scratchDir();
        std::filesystem::create_directories(dir / "res" / "data");
        std::filesystem::create_directories(dir / "profile");
        sky::FileUtils::getInstance()->setResourceRoot((dir / "res").string());
        sky::KeyValueStore::setDirectory((dir / "profile").string());
        return true;
    }();
    (void)setUp;
    const auto data = sky::fuzz::scratchDir() / "res" / "data";
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    for (const char* fuzzed : kTables) {
        (void)tablecheck::checkTable(fuzzed, text);
        for (const char* table : kTables) {
            // Comparing pointers is enough, as both loops walk the same array.
            if (table == fuzzed)
                sky::fuzz::writeFile(data / table, bytes, size);
            else
                sky::fuzz::writeFile(data / table,
                                     sky::fuzz::sourceFile(std::string("assets/data/") + table));
        }
        readEverything();
    }
    return 0;
}
