/*
 * Keeps three process-wide slots, a provider, a draw counter and a list of names, behind static
 * setters and readers. The readers cope with an unset slot: no fill, a count of 0 or an empty
 * list.
 */
#include "engine/core/StateDump.h"

namespace sky {

namespace {
// A function-local static is built on first use, so even another file's static initialiser can set
// it.
StateDump::Provider& provider() {
    static StateDump::Provider p;
    return p;
}
StateDump::DrawCounter& counter() {
    static StateDump::DrawCounter c;
    return c;
}
std::vector<std::string>& unhashed() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void StateDump::setGameProvider(Provider p) { provider() = std::move(p); }

void StateDump::fillGame(rapidjson::Value& game, rapidjson::Document::AllocatorType& alloc) {
    if (provider()) provider()(game, alloc);
}

bool StateDump::hasGameProvider() { return static_cast<bool>(provider()); }

void StateDump::setDrawCounter(DrawCounter c) { counter() = std::move(c); }

void StateDump::setUnhashedMembers(std::vector<std::string> names) { unhashed() = std::move(names); }

const std::vector<std::string>& StateDump::unhashedMembers() { return unhashed(); }

uint64_t StateDump::drawCount() { return counter() ? counter()() : 0; }

}  // namespace sky
