#include "GameStateDump.h"

#include <map>

#include "BaseDef.h"
#include "VexData.h"
#include "engine/Sky.h"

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
#define SKY_PUT(field) put(game, alloc, #field, d->field)
    SKY_PUT(m_PlayerPlaneIndex);
    SKY_PUT(m_BulletLv);
    SKY_PUT(m_Gold);
    SKY_PUT(m_HightestDistance);
    SKY_PUT(m_HightestScore);
    SKY_PUT(m_OpenMusic);
    SKY_PUT(m_OpenSound);
    SKY_PUT(m_HeDanCount);
    SKY_PUT(m_ChongCiCount);
    SKY_PUT(m_ChongCi1500Count);
    SKY_PUT(m_ChongCi3000Count);
    SKY_PUT(m_rebornCount);
    SKY_PUT(m_FirstGodHelp);
    SKY_PUT(m_FirstShopHelp);
    SKY_PUT(m_CurLevel);
    SKY_PUT(m_CurScore);
    SKY_PUT(m_CurGold);
    SKY_PUT(m_CurDistance);
    SKY_PUT(m_FinalScore);
    SKY_PUT(m_PendingHeDan);
    SKY_PUT(m_PendingChongCi);
    SKY_PUT(m_PendingXiTieShi);
    SKY_PUT(m_StartChongCiTime);
    SKY_PUT(m_IsChongCi);
    SKY_PUT(m_ChongCiTime);
    SKY_PUT(m_XiTieShiTime);
    SKY_PUT(m_LittlePlaneTime);
    SKY_PUT(m_BigPlaneTime);
    SKY_PUT(m_BossTime);
    SKY_PUT(m_LittlePlaneInterval);
    SKY_PUT(m_BigPlaneInterval);
    SKY_PUT(m_BossInterval);
    SKY_PUT(m_GameState);
#undef SKY_PUT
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
