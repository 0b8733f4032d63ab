#include "engine/core/StateDump.h"

namespace sky {

namespace {
StateDump::Provider& provider() {
    static StateDump::Provider p;
    return p;
}
}  // namespace

void StateDump::setGameProvider(Provider p) { provider() = std::move(p); }

void StateDump::fillGame(rapidjson::Value& game, rapidjson::Document::AllocatorType& alloc) {
    if (provider()) provider()(game, alloc);
}

bool StateDump::hasGameProvider() { return static_cast<bool>(provider()); }

}  // namespace sky
