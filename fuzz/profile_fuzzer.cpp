// The profile store. Input: a profile file up to the first NUL byte (a profile found in the wild
// is a regression input as it stands), then values to set. Invariants:
// a save that reports success leaves a whole file that loads back to the same values, and so does
// saving what was loaded; a save that fails leaves the file that was there.
#include <fuzzer/FuzzedDataProvider.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/KeyValueStore.h"

namespace {

using sky::KeyValueStore;

struct Read {
    std::string key;
    int i;
    double d;
    std::string s;
    bool b;
};

Read readBack(const KeyValueStore& store, const std::string& key) {
    return {key, store.getIntegerForKey(key, -7), store.getDoubleForKey(key, -7.5),
            store.getStringForKey(key, "-"), store.getBoolForKey(key, false)};
}

bool same(const Read& a, const Read& b) {
    const bool doubles = std::memcmp(&a.d, &b.d, sizeof a.d) == 0 || (std::isnan(a.d) && std::isnan(b.d));
    return a.i == b.i && doubles && a.s == b.s && a.b == b.b;
}

KeyValueStore* reload() {
    KeyValueStore::destroyInstance();
    return KeyValueStore::getInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (sky::fuzz::quietLogs(), true);
    (void)quiet;
    const auto& dir = sky::fuzz::scratchDir();
    sky::fuzz::emptyDir(dir);
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t fileSize = end ? size_t(end - data) : size;
    const std::string file(reinterpret_cast<const char*>(data), fileSize);
    FuzzedDataProvider in(data + std::min(size, fileSize + 1), size - std::min(size, fileSize + 1));
    sky::fuzz::writeFile(dir / "profile.json", file);
    KeyValueStore::setDirectory(dir.string());
    KeyValueStore* store = reload();

    // The keys of the file itself (what a player's profile holds), then the ones set below.
    std::vector<std::string> keys;
    rapidjson::Document given;
    given.Parse<rapidjson::kParseIterativeFlag>(file.c_str(), file.size());
    if (!given.HasParseError() && given.IsObject())
        for (auto it = given.MemberBegin(); it != given.MemberEnd() && keys.size() < 64; ++it)
            if (it->name.IsString()) keys.emplace_back(it->name.GetString(), it->name.GetStringLength());
    const size_t fromFile = keys.size();
    while (in.remaining_bytes() > 0 && keys.size() < fromFile + 16) {
        std::string key = in.ConsumeRandomLengthString(24);
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0:
                store->setIntegerForKey(key, in.ConsumeIntegral<int>());
                break;
            case 1:
                store->setDoubleForKey(key, in.ConsumeFloatingPoint<double>());
                break;
            case 2:
                store->setFloatForKey(key, in.ConsumeFloatingPoint<float>());
                break;
            case 3:
                store->setStringForKey(key, in.ConsumeRandomLengthString(64));
                break;
            default:
                store->setBoolForKey(key, in.ConsumeBool());
                break;
        }
        keys.push_back(std::move(key));
    }
    std::vector<Read> before;
    for (const auto& k : keys) before.push_back(readBack(*store, k));

    // Loading may have moved a broken file aside; what is there now is what a failed save keeps.
    const std::string kept = sky::fuzz::readFile(dir / "profile.json");
    const bool saved = store->flush();
    const std::string written = sky::fuzz::readFile(dir / "profile.json");
    if (!saved) {
        SKY_FUZZ_CHECK(written == kept);
        KeyValueStore::destroyInstance();
        return 0;
    }
    rapidjson::Document whole;
    whole.Parse<rapidjson::kParseIterativeFlag>(written.c_str(), written.size());
    SKY_FUZZ_CHECK(!whole.HasParseError() && whole.IsObject());
    for (int round = 0; round < 2; ++round) {
        store = reload();
        SKY_FUZZ_CHECK(store->loadStatus() == KeyValueStore::LoadStatus::Loaded);
        for (const auto& r : before) SKY_FUZZ_CHECK(same(readBack(*store, r.key), r));
        SKY_FUZZ_CHECK(round == 1 || store->flush());
    }
    KeyValueStore::destroyInstance();
    return 0;
}
