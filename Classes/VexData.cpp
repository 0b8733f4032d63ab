/*
 * Loads the three JSON tables and the saved profile into the one shared object, then keeps the
 * running battle's counters and timers. Creation parses each table, logs wrong shapes without
 * rejecting them, and remembers where the plane and config values sit, so the intervals and the
 * profile can be read last. One field list drives both loading and saving, which keeps the store's
 * keys and types in step. A battle begins with OnStartFight, which resets the state and spends a
 * start item; later calls only move the level and the wave timers.
 */
#include "VexData.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

#include "BaseDef.h"
#include "ConfigIds.h"
#include "JsonUtil.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"

VexData* VexData::m_Ins = nullptr;

namespace {
constexpr std::size_t kPlaneRows = VexData::kPlaneRows;
constexpr std::size_t kConfigSize = VexData::kConfigSize;

// Ids whose "value" checkConfigTable expects to be a number. An id left out still loads; it just
// gets no log line when its type is wrong.
constexpr ConfigId kFloatIds[] = {
    Config_MeteoriteWarnSeconds, Config_MeteoriteFallSpeed, Config_DistancePerSecond,
    Config_RamDamagePerSecond,   Config_NukeDamage,         Config_NukeShareOfHP,
    Config_WaveSeconds,          Config_BigDudeSeconds,     Config_BossSeconds,
    Config_SprintWaveSeconds,    Config_FodderStepPerFrame, Config_SprintDropChance,
    Config_NukeDropChance,       Config_MagnetDropChance,   Config_DoubleAttackDropChance};
// The texts lie in three runs: plane, upgrade and goods texts, then the two hint ranges (the
// last one followed by the bullet-at-cap text).
struct IdRun {
    // Both ends are inclusive, which is why the hint runs start at last - count + 1: that covers
    // exactly count ids.
    unsigned first, last;
};
constexpr IdRun kTextRuns[] = {{Config_PlaneText, Config_BulletUpgradeText + 5},
                               {Config_BestScoreHintLast - kConfigHintCount + 1, Config_BestScoreHintLast},
                               {Config_HintLast - kConfigHintCount + 1, Config_BulletAtCapText}};

// A missing member and an explicit null count the same: the result is false and *out stays
// untouched, so callers set it to null beforehand.
bool present(const rapidjson::Value* obj, const char* name, const rapidjson::Value** out) {
    if (!obj || !obj->IsObject()) return false;
    auto it = obj->FindMember(name);
    if (it == obj->MemberEnd() || it->value.IsNull()) return false;
    *out = &it->value;
    return true;
}

void checkPlaneTable(const rapidjson::Value& doc, const char* file) {
    JsonUtil::checkArray(doc, file, kPlaneRows);
    for (std::size_t i = 0; i < kPlaneRows; ++i) {
        const rapidjson::Value* row = JsonUtil::element(doc, i);
        // Without a row at i there is none at a higher index either, so the scan stops here, while
        // a row of the wrong type is only skipped.
        if (!row) break;
        if (!row->IsObject()) {
            SKY_LOGE("VexData: %s: row %zu is not an object", file, i);
            continue;
        }
        for (const char* name : PlaneData::kMembers) {
            const rapidjson::Value* v = nullptr;
            if (present(row, name, &v) && !v->IsNumber())
                SKY_LOGE("VexData: %s: row %zu \"%s\" is not a number", file, i, name);
        }
    }
}

void checkConfigTable(const rapidjson::Value& doc, const char* file) {
    JsonUtil::checkArray(doc, file, kConfigSize);
    auto check = [&](unsigned id, bool wantText) {
        const rapidjson::Value* e = JsonUtil::element(doc, id);
        const rapidjson::Value* v = nullptr;
        if (e && !e->IsObject()) {
            SKY_LOGE("VexData: %s: element %u is not an object", file, id);
            return;
        }
        // A missing element or value gets no message here; only a value of the wrong type does.
        if (!e || !present(e, "value", &v)) return;
        if (wantText ? !v->IsString() : !v->IsNumber())
            SKY_LOGE("VexData: %s: element %u \"value\" is not a %s", file, id,
                     wantText ? "string" : "number");
    };
    for (unsigned id : kFloatIds) check(id, false);
    for (const IdRun& run : kTextRuns)
        for (unsigned id = run.first; id <= run.last; ++id) check(id, true);
}

// Numbers that must stop at int's limits where the game turns them into whole numbers. The
// game runs on with the saturated values; the line tells the designer why they look odd.
bool beyondInt(double d) { return !(std::fabs(d) <= static_cast<double>(INT_MAX)); }

// Walks the whole tree and counts number leaves; texts, flags and nulls add nothing. beyondInt
// negates a <= test so that NaN counts as well. 2147483647 passes, 2147483648 is counted.
void countBeyondInt(const rapidjson::Value& v, int& count) {
    if (v.IsNumber())
        count += beyondInt(v.GetDouble());
    else if (v.IsArray())
        for (const auto& e : v.GetArray()) countBeyondInt(e, count);
    else if (v.IsObject())
        for (const auto& m : v.GetObject()) countBeyondInt(m.value, count);
}

void warnSaturating(const rapidjson::Value& doc, const char* file, bool planeTable) {
    int count = 0;
    countBeyondInt(doc, count);
    // Growth by "Power" at the first stage or bullet level already leaves int's range.
    if (planeTable)
        for (std::size_t i = 0; i < kPlaneRows; ++i) {
            const rapidjson::Value* row = JsonUtil::element(doc, i);
            const double power = JsonUtil::getFloat(row, "Power");
            // The sum is done in double, so it can't overflow before the test. HP 1500000000 with
            // Power 0.5 gives 2250000000, which is beyond int. The || adds at most one per row,
            // even when HP and Attack both grow too large.
            count += beyondInt(JsonUtil::getInt(row, "HP") * (1.0 + power)) ||
                     beyondInt(JsonUtil::getInt(row, "Attack") * (1.0 + power));
        }
    if (count > 0)
        SKY_LOGW("VexData: %s: %d value(s) beyond int's range; they stop at its limits in the game", file,
                 count);
}

// Loads one table; the shape is checked only when the file parsed, since the loader already
// named the failure otherwise.
void loadTable(rapidjson::Document& doc, const char* name,
               void (*checkShape)(const rapidjson::Value&, const char*)) {
    const std::string path = GetDataPath(name);
    if (!JsonUtil::getDoc(doc, path.c_str())) return;
    if (checkShape) checkShape(doc, path.c_str());
    warnSaturating(doc, path.c_str(), std::strcmp(name, "Plane.json") == 0);
}
}  // namespace

VexData* VexData::Create() {
    // m_Ins is set before init() runs, so a GetInstance call made during loading gets this object
    // instead of creating a second one.
    m_Ins = new VexData();
    m_Ins->init();
    return m_Ins;
}

void VexData::DestroyInstance() {
    // Deleting null does nothing, so a repeated call is harmless. Pointers and references into the
    // object, such as those from PlaneRowValues or GetPlayerBulletLv, dangle afterwards.
    delete m_Ins;
    m_Ins = nullptr;
}

bool VexData::init() {
    loadTable(m_PlaneDoc, "Plane.json", checkPlaneTable);
    // These pointers lead into m_PlaneDoc's own storage. Parsing the document again, or adding
    // rows or members to it, can move the values and would require this loop to run again.
    for (std::size_t row = 0; row < kPlaneRows; ++row)
        for (std::size_t m = 0; m < PlaneData::kMemberCount; ++m)
            m_PlaneValues[row][m] =
                JsonUtil::member(JsonUtil::element(m_PlaneDoc, row), PlaneData::kMembers[m]);
    loadTable(m_MeteoriteDoc, "meteorite.json", nullptr);
    loadTable(m_ConfigDoc, "config.json", checkConfigTable);
    // Has to come after config.json is loaded and before the interval reads below, because
    // GetConfigData_Float goes through these pointers and would find only nulls.
    for (unsigned id = 0; id < m_ConfigValues.size(); ++id)
        m_ConfigValues[id] = JsonUtil::member(JsonUtil::element(m_ConfigDoc, id), "value");

    m_LittlePlaneInterval = GetConfigData_Float(Config_WaveSeconds);
    m_BigPlaneInterval = GetConfigData_Float(Config_BigDudeSeconds);
    m_BossInterval = GetConfigData_Float(Config_BossSeconds);
    return LoadData();
}

// The macro turns the member's name into its store key, so renaming a saved member also changes
// its key and leaves the old value unread. The array is static, so the returned span stays valid
// after the call.
std::span<const VexField> VexData::Fields() {
#define SKY_FIELD(name, storage) \
    VexField { #name, &VexData::name, VexField::storage }
    static const VexField fields[] = {
        SKY_FIELD(m_PlayerPlaneIndex, Saved),
        SKY_FIELD(m_BulletLv, Saved),
        SKY_FIELD(m_Gold, Saved),
        SKY_FIELD(m_HightestDistance, Saved),
        SKY_FIELD(m_HightestScore, Saved),
        SKY_FIELD(m_OpenMusic, SavedAsInteger),
        SKY_FIELD(m_OpenSound, SavedAsInteger),
        SKY_FIELD(m_HeDanCount, Saved),
        SKY_FIELD(m_ChongCiCount, Saved),
        SKY_FIELD(m_ChongCi1500Count, Saved),
        SKY_FIELD(m_ChongCi3000Count, Saved),
        SKY_FIELD(m_rebornCount, Saved),
        SKY_FIELD(m_FirstGodHelp, Saved),
        SKY_FIELD(m_FirstShopHelp, Saved),
        SKY_FIELD(m_CurLevel, MemoryOnly),
        SKY_FIELD(m_CurScore, MemoryOnly),
        SKY_FIELD(m_CurGold, MemoryOnly),
        SKY_FIELD(m_CurDistance, MemoryOnly),
        SKY_FIELD(m_FinalScore, MemoryOnly),
        SKY_FIELD(m_PendingHeDan, MemoryOnly),
        SKY_FIELD(m_PendingChongCi, MemoryOnly),
        SKY_FIELD(m_PendingXiTieShi, MemoryOnly),
        SKY_FIELD(m_StartChongCiTime, MemoryOnly),
        SKY_FIELD(m_IsChongCi, MemoryOnly),
        SKY_FIELD(m_ChongCiTime, MemoryOnly),
        SKY_FIELD(m_XiTieShiTime, MemoryOnly),
        SKY_FIELD(m_LittlePlaneTime, MemoryOnly),
        SKY_FIELD(m_BigPlaneTime, MemoryOnly),
        SKY_FIELD(m_BossTime, MemoryOnly),
        SKY_FIELD(m_LittlePlaneInterval, MemoryOnly),
        SKY_FIELD(m_BigPlaneInterval, MemoryOnly),
        SKY_FIELD(m_BossInterval, MemoryOnly),
        SKY_FIELD(m_GameState, MemoryOnly),
    };
#undef SKY_FIELD
    return fields;
}

bool VexData::LoadData() {
    using Status = sky::KeyValueStore::LoadStatus;
    auto* store = sky::KeyValueStore::getInstance();
    const bool existed = store->getBoolForKey("IsExisted", false);
    const Status status = store->loadStatus();
    // Defaults are written only when there is no profile to lose: none at all, or one the store
    // could not read and has already moved aside.
    const bool noProfile = status == Status::Fresh || status == Status::Unreadable;
    if (!existed && noProfile) {
        if (status == Status::Unreadable)
            SKY_LOGE(
                "VexData: the profile %s could not be read and was set aside; starting from the defaults",
                store->filePath().c_str());
        // The marker is set before SaveData because that call ends with the flush, which then
        // writes marker and defaults together. The loop below reads the same defaults back, for
        // example 500 for m_Gold.
        store->setBoolForKey("IsExisted", true);
        SaveData();
    }

    // Each read passes the member's present value as the fallback, so a missing key leaves the
    // member as it was. There is no branch for float members: the listed ones are all MemoryOnly,
    // and a float marked Saved would be skipped here and in SaveData.
    for (const VexField& field : Fields()) {
        if (field.storage == VexField::MemoryOnly) continue;
        if (auto* number = std::get_if<int VexData::*>(&field.member)) {
            this->*(*number) = store->getIntegerForKey(field.name, this->*(*number));
        } else if (auto* flag = std::get_if<bool VexData::*>(&field.member)) {
            bool& value = this->*(*flag);
            // Any stored number but 0 reads as true.
            if (field.storage == VexField::SavedAsInteger)
                value = store->getIntegerForKey(field.name, value ? 1 : 0) != 0;
            else
                value = store->getBoolForKey(field.name, value);
        }
    }

    // A readable profile without the marker keeps its values; only the missing keys are filled.
    if (!existed && !noProfile) {
        // Runs after the loop on purpose: the members now hold the loaded values, so saving keeps
        // them. Before the loop it would overwrite the profile with the defaults.
        store->setBoolForKey("IsExisted", true);
        SaveData();
    }
    return true;
}

// The choice of integer or bool setter has to match the getter LoadData uses for the same Storage
// kind, or a flag would be written as one type and read as another.
bool VexData::SaveData() {
    auto* store = sky::KeyValueStore::getInstance();
    for (const VexField& field : Fields()) {
        if (field.storage == VexField::MemoryOnly) continue;
        if (auto* number = std::get_if<int VexData::*>(&field.member)) {
            store->setIntegerForKey(field.name, this->*(*number));
        } else if (auto* flag = std::get_if<bool VexData::*>(&field.member)) {
            if (field.storage == VexField::SavedAsInteger)
                store->setIntegerForKey(field.name, this->*(*flag) ? 1 : 0);
            else
                store->setBoolForKey(field.name, this->*(*flag));
        }
    }
    // The store has logged why; callers that care learn the save did not reach the disk.
    return store->flush();
}

void VexData::OnStartFight() {
    m_Boss = nullptr;
    m_CurLevel = 0;
    m_CurScore = 0;
    m_CurGold = 0;
    m_CurDistance = 0;
    m_IsChongCi = false;
    m_ChongCiTime = 0.0f;
    m_StartChongCiTime = 0.0f;
    m_BigPlaneTime = 0.0f;
    m_PendingHeDan = 0;
    m_PendingChongCi = 0;
    m_PendingXiTieShi = 0;

    // A battle that ended during a sprint leaves the sprint interval behind. It is put back before
    // ResetPlaneTimeTime copies it into the timer.
    m_LittlePlaneInterval = GetConfigData_Float(Config_WaveSeconds);

    // At most one start item is spent per battle, the longer one first. With one of each, this
    // battle starts with 6.0 and the next one with 3.0.
    if (m_ChongCi3000Count > 0) {
        --m_ChongCi3000Count;
        m_StartChongCiTime = 6.0f;
    } else if (m_ChongCi1500Count > 0) {
        --m_ChongCi1500Count;
        m_StartChongCiTime = 3.0f;
    }

    ResetPlaneTimeTime();
    // Saving last puts the reduced item count into the store before the battle goes on.
    SaveData();
}

void VexData::PassLevel() {
    m_CurLevel += 1;
    ResetPlaneTimeTime();
}

void VexData::ResetPlaneTimeTime() {
    m_LittlePlaneTime = m_LittlePlaneInterval;
    m_BigPlaneTime = m_BigPlaneInterval;
    m_BossTime = m_BossInterval;
}

// Only the little planes' wave changes: the shorter or longer interval comes from the config and
// the current time drops to 0. EndChongCi restores both, while the big plane and boss times keep
// their values.
void VexData::EnterChongCi() {
    m_LittlePlaneInterval = GetConfigData_Float(Config_SprintWaveSeconds);
    m_LittlePlaneTime = 0.0f;
}

void VexData::EndChongCi() {
    m_LittlePlaneInterval = GetConfigData_Float(Config_WaveSeconds);
    m_LittlePlaneTime = m_LittlePlaneInterval;
}

// An index out of range is read as 0 but not corrected in the member, so the stored value survives
// the next save.
int VexData::GetPlaneIndex() const {
    return m_PlayerPlaneIndex >= 0 && m_PlayerPlaneIndex < kPlaneCount ? m_PlayerPlaneIndex : 0;
}

// Returns m_BulletLv itself up to the cap and the plane's entry in m_BulletLvMax above it, so what
// the reference is bound to depends on the level. The stored level is not lowered: another plane
// with a higher cap can use it in full.
int& VexData::GetPlayerBulletLv() {
    int& cap = m_BulletLvMax[GetPlaneIndex()];
    return m_BulletLv <= cap ? m_BulletLv : cap;
}

void VexData::GetBulletInfo(BulletInfo& info) {
    const int level = GetPlayerBulletLv();
    info.m_BulletLv = level;
    const PlaneKind& plane = kPlaneKinds[static_cast<size_t>(GetPlaneIndex())];
    // Clamps first, then divides in whole numbers. If pictureCap were 19 and pictureStep 2, level
    // 25 would become 19 and then 9, and level 5 would become 2. The step must not be 0.
    info.m_DisplayLv = (level > plane.pictureCap ? plane.pictureCap : level) / plane.pictureStep;
}

// The slow path for ids past kConfigSize, which have no remembered pointer: the element is looked
// up on every call.
float VexData::configFloatBeyond(unsigned id) {
    return JsonUtil::getFloat(JsonUtil::element(m_ConfigDoc, id), "value", 0.0f);
}

const char* VexData::GetConfigData_String(unsigned id) {
    const char* s = JsonUtil::getString(JsonUtil::element(m_ConfigDoc, id), "value");
    return s ? s : "";
}
