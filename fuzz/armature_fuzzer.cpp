// The armature export reader: any text parses or gives a reason, and what parses can be looked up.
#include <string>

#include "FuzzSupport.h"
#include "engine/render/ArmatureData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (sky::fuzz::quietLogs(), true);
    (void)quiet;
    std::string error;
    const auto armature =
        sky::parseArmatureJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!armature) {
        SKY_FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto& movement : armature->movements) {
        const int index = armature->movementIndex(movement.name);
        SKY_FUZZ_CHECK(index >= 0 && armature->movement(movement.name) != nullptr);
    }
    return 0;
}
