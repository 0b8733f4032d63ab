#include "GameStateDump.h"

#include <map>
#include <variant>

#include "BaseDef.h"
#include "VexData.h"
#include "engine/core/StateDump.h"

namespace {

std::map<std::string, GameStateContributor>& contributors() {
    static auto* table = new std::map<std::string, GameStateContributor>();
    return *table;
}

template <typename T>
void put(rapidjson::Value& game, sky::JsonAllocator& alloc, const char* name, T value) {
    game.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), alloc);
}

}  // namespace

void addGameStateContributor(const std::string& name, GameStateContributor fn) {
    if (fn)
        contributors()[name] = std::move(fn);
    else
        contributors().erase(name);
}

void writeGameState(rapidjson::Value& game, sky::JsonAllocator& alloc) {
    if (!game.IsObject()) game.SetObject();
    VexData* d = VexData::GetInstance();
    for (const VexField& field : VexData::Fields())
        std::visit([&](auto member) { put(game, alloc, field.name, d->*member); }, field.member);
    // The live player and boss are not owned here; the dump says only whether they exist.
    put(game, alloc, "m_Player", d->m_Player != nullptr);
    put(game, alloc, "m_Boss", d->m_Boss != nullptr);
    rapidjson::Value caps(rapidjson::kArrayType);
    for (int cap : d->m_BulletLvMax) caps.PushBack(cap, alloc);
    game.AddMember("m_BulletLvMax", caps, alloc);

    for (auto& [name, fn] : contributors()) fn(game, alloc);
}

void registerGameStateDump() {
    sky::StateDump::setDrawCounter(&RandomDrawCount);
    // Only the headless sound backend lists what it was asked; a window run has no such list.
    sky::StateDump::setUnhashedMembers({"audioRequests", "audioTotals"});
    sky::StateDump::setGameProvider(
        [](rapidjson::Value& game, sky::JsonAllocator& alloc) { writeGameState(game, alloc); });
}
