/*
 * Loads the battle's art and reports the battle's state as JSON. The registered callback reads the
 * live objects each time it runs and keeps no copy between dumps. It adds its fields in a fixed
 * order: the death flag, the player, the object and launch counts, then the audio requests. The
 * helpers build their values with the allocator they are given, which has to be the one of the
 * receiving document.
 */
#include "BattleState.h"

#include "Battle.h"
#include "GameControllers.h"
#include "GameLayer.h"
#include "GameStateDump.h"
#include "Player.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"

void loadBattleResources() {
    static const char* const armatures[] = {
        "Item/30031.ExportJson",          "Item/30032.ExportJson", "Item/30033.ExportJson",
        "Item/30036.ExportJson",          "Item/30037.ExportJson", "Item/Ef_YinDao.ExportJson",
        "Item/MingZiSaoGuang.ExportJson", "Item/DaoJu.ExportJson",
    };
    for (const char* file : armatures) sky::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    sky::SpriteFrameCache* frames = sky::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("UI/plane_01.plist", "UI/plane_01.png");
    frames->addSpriteFramesWithFile("UI/plane_02.plist", "UI/plane_02.png");
}

namespace {

using Alloc = sky::JsonAllocator;

// StringRef stores only the pointer, so `name` must outlive the document. The callers pass
// literals or names from the craft table.
void putCount(rapidjson::Value& obj, Alloc& alloc, const char* name, size_t n) {
    // The cast settles on one RapidJSON number type, whatever size_t is on the platform.
    obj.AddMember(rapidjson::StringRef(name), rapidjson::Value(static_cast<uint64_t>(n)), alloc);
}

void writePlayer(rapidjson::Value& game, Alloc& alloc) {
    rapidjson::Value player(rapidjson::kObjectType);
    // The pointer may be null. "present" and "alive" are written even then, while the position and
    // the other details are left out.
    Player* p = VexData::GetInstance()->m_Player;
    player.AddMember("present", p != nullptr, alloc);
    player.AddMember("alive", p != nullptr && p->alive(), alloc);
    if (p) {
        player.AddMember("x", p->getPositionX(), alloc);
        player.AddMember("y", p->getPositionY(), alloc);
        player.AddMember("_protectTime", p->getProtectTime(), alloc);
        player.AddMember("_targetAngle", p->getTargetAngle(), alloc);
        // Both the plane node and its model must be visible, since either can be hidden on its
        // own.
        player.AddMember("visible", p->isVisible() && p->getModel() && p->getModel()->isVisible(), alloc);
    }
    // AddMember moves the value out and leaves `player` null, so the fields have to be filled in
    // before this.
    game.AddMember("player", player, alloc);
}

void writeCounts(rapidjson::Value& game, Alloc& alloc) {
    rapidjson::Value counts(rapidjson::kObjectType);
    putCount(counts, alloc, "bullets", BulletController::bullets.size());
    putCount(counts, alloc, "enemies", EnemyController::enemies.size());
    putCount(counts, alloc, "showCaseEnemies", EnemyController::showCaseEnemies.size());
    // Adds one count per craft kind under its pool name, so a new table entry shows up here
    // without a change.
    for (const CraftKind& entry : craftKinds()) putCount(counts, alloc, entry.poolName, entry.pool().size());
    putCount(counts, alloc, "items", ControllerManager::getInstance()->m_ItemController.m_Items.size());
    game.AddMember("battleCounts", counts, alloc);

    rapidjson::Value launched(rapidjson::kObjectType);
    for (const CraftKind& entry : craftKinds())
        launched.AddMember(rapidjson::StringRef(entry.name), Battle::current().launched(entry.kind), alloc);
    game.AddMember("launched", launched, alloc);
}

void writeAudio(rapidjson::Value& game, Alloc& alloc) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const sky::AudioRequest& request : sky::AudioEngine::getInstance()->requests()) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("call", rapidjson::StringRef(sky::audioRequestKindName(request.kind)), alloc);
        // The file name is copied into the document because its text belongs to the request. A
        // request without a file gets no "file" field.
        if (!request.file.empty())
            entry.AddMember("file", rapidjson::Value(request.file.c_str(), alloc), alloc);
        // Written only when true; a missing "loop" means the request does not loop.
        if (request.loop) entry.AddMember("loop", true, alloc);
        list.PushBack(entry, alloc);
    }
    game.AddMember("audioRequests", list, alloc);
    // The list is a window of the newest requests; the totals count the whole run.
    if (const sky::RecordingAudioBackend* recorder = sky::AudioEngine::getInstance()->recorder()) {
        rapidjson::Value totals(rapidjson::kObjectType);
        for (const auto& [key, count] : recorder->totals()) {
            // The key is the kind's name, followed by a space and the file if there is one, so the
            // same call on two files is totalled separately.
            const std::string name = std::string(sky::audioRequestKindName(key.first)) +
                                     (key.second.empty() ? "" : " " + key.second);
            // `name` is gone after this pass of the loop, so its characters are copied with the
            // allocator.
            totals.AddMember(rapidjson::Value(name.c_str(), alloc),
                             rapidjson::Value(static_cast<uint64_t>(count)), alloc);
        }
        game.AddMember("audioTotals", totals, alloc);
    }
}

}  // namespace

void addBattleStateDump() {
    addGameStateContributor("battle", [](rapidjson::Value& game, Alloc& alloc) {
        game.AddMember("isDie", GameLayer::isDie, alloc);
        writePlayer(game, alloc);
        writeCounts(game, alloc);
        writeAudio(game, alloc);
    });
}
