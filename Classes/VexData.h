#pragma once

#include <rapidjson/document.h>

#include <array>
#include <span>
#include <variant>

#include "JsonUtil.h"
#include "PlaneData.h"
#include "PlaneKinds.h"

class Player;
class Boss;
struct VexField;

/// Phases of the game, the values of `VexData::m_GameState`.
enum EGameState : int {
    GameState_Menu = 0,
    GameState_Enter = 1,
    GameState_Fight = 2,
    GameState_Dying = 3,
    GameState_Over = 4,
};

/// The bullet level in use and the picture level (0..9) that picks the bullet's image.
struct BulletInfo {
    int m_BulletLv = 0;
    int m_DisplayLv = 0;
};

/// The single shared object: the saved profile, the running battle's state, the parsed tables.
class VexData {
public:
    /// The single object, created (tables and profile loaded) on first use. Inline: the
    /// battle asks for it many times a frame.
    static VexData* GetInstance() { return m_Ins ? m_Ins : Create(); }
    /// Tests and tools only: forgets the instance so the next GetInstance loads afresh.
    static void DestroyInstance();

    /// Loads the tables and the profile; true when LoadData succeeded.
    bool init();
    /// First-run marker, then every saved field from the store.
    bool LoadData();
    /// Writes every saved field and flushes the store.
    bool SaveData();
    /// The profile's fields and the battle's numbers, in dump order: what is loaded, saved and
    /// dumped comes from this one list.
    static std::span<const VexField> Fields();

    void OnStartFight();
    void PassLevel();
    void ResetPlaneTimeTime();
    void EnterChongCi();
    void EndChongCi();

    /// The bullet level in use: `m_BulletLv` capped at the selected plane's maximum.
    int& GetPlayerBulletLv();
    void GetBulletInfo(BulletInfo& info);

    /// The selected plane, 0 when the stored index is outside 0..2.
    int GetPlaneIndex() const;

    /// Rows "Plane.json" must have (PlaneData's rows).
    static constexpr std::size_t kPlaneRows = 4;
    /// Where row `index` of "Plane.json" keeps each of PlaneData::kMembers (null when missing),
    /// found when the table loaded; null for a row past kPlaneRows (read it by name).
    const rapidjson::Value* const* PlaneRowValues(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < kPlaneRows
                   ? m_PlaneValues[static_cast<std::size_t>(index)].data()
                   : nullptr;
    }
    /// How many elements "config.json" must have: the highest id the game reads, plus one.
    static constexpr std::size_t kConfigSize = 50;
    /// "value" of element `id` of "config.json"; 0 when missing or not a number. Where each
    /// value sits is found once, when the table is loaded; a value changed in place is seen.
    float GetConfigData_Float(unsigned id) {
        // Read every frame by the battle: the common case inline.
        return id < m_ConfigValues.size() ? JsonUtil::toFloat(m_ConfigValues[id], 0.0f)
                                          : configFloatBeyond(id);
    }
    /// "value" of element `id` as a text owned by the table; "" (never null) when missing.
    const char* GetConfigData_String(unsigned id);

    // Saved profile, stored under these names.
    int m_PlayerPlaneIndex = 0;
    int m_BulletLv = 0;
    int m_Gold = 500;
    int m_HightestDistance = 0;
    int m_HightestScore = 0;
    bool m_OpenMusic = true;
    bool m_OpenSound = true;
    int m_HeDanCount = 0;
    int m_ChongCiCount = 0;
    int m_ChongCi1500Count = 0;
    int m_ChongCi3000Count = 0;
    int m_rebornCount = 0;
    bool m_FirstGodHelp = false;
    bool m_FirstShopHelp = true;

    // The running battle, memory only.
    int m_CurLevel = 0;
    int m_CurScore = 0;
    int m_CurGold = 0;
    int m_CurDistance = 0;
    int m_FinalScore = 0;
    int m_PendingHeDan = 0;
    int m_PendingChongCi = 0;
    int m_PendingXiTieShi = 0;
    float m_StartChongCiTime = 0.0f;

    rapidjson::Document m_PlaneDoc;
    rapidjson::Document m_MeteoriteDoc;
    rapidjson::Document m_ConfigDoc;

    Player* m_Player = nullptr;
    Boss* m_Boss = nullptr;
    bool m_IsChongCi = false;
    float m_ChongCiTime = 0.0f;
    float m_XiTieShiTime = 0.0f;
    float m_LittlePlaneTime = 0.0f;
    float m_BigPlaneTime = 0.0f;
    float m_BossTime = 0.0f;
    float m_LittlePlaneInterval = 1.0f;
    float m_BigPlaneInterval = 10.0f;
    float m_BossInterval = 40.0f;
    int m_GameState = GameState_Menu;

    int m_BulletLvMax[kPlaneCount] = {kPlaneKinds[0].bulletCap, kPlaneKinds[1].bulletCap,
                                      kPlaneKinds[2].bulletCap};

private:
    VexData() = default;
    static VexData* Create();
    static VexData* m_Ins;
    float configFloatBeyond(unsigned id);
    // "value" of each of config.json's first elements (null when missing), as the table loaded.
    std::array<const rapidjson::Value*, kConfigSize> m_ConfigValues{};
    std::array<std::array<const rapidjson::Value*, PlaneData::kMemberCount>, kPlaneRows> m_PlaneValues{};
};

/// One field of VexData, stored and dumped under its member's name.
struct VexField {
    enum Storage { MemoryOnly, Saved, SavedAsInteger };  // the last: a flag the store keeps as 0 or 1
    const char* name;
    std::variant<int VexData::*, float VexData::*, bool VexData::*> member;
    Storage storage;
};
