/*
 * Fills one plane's figures from the parsed table, by way of the prepared value pointers when the
 * row has them and otherwise by looking up each member by name.
 */
#include "PlaneData.h"

#include "JsonUtil.h"
#include "VexData.h"

void PlaneData::LoadData(int index) {
    // The game's rows were found when the table loaded: no lookups by name.
    if (const rapidjson::Value* const* v = VexData::GetInstance()->PlaneRowValues(index)) {
        // The positions 0 to 8 must match the order of kMembers; changing one without the other
        // would put values into the wrong fields.
        ID = JsonUtil::toInt(v[0]);
        HP = JsonUtil::toInt(v[1]);
        Attack = JsonUtil::toInt(v[2]);
        Power = JsonUtil::toFloat(v[3]);
        Gold = JsonUtil::toFloat(v[4]);
        Glass = JsonUtil::toFloat(v[5]);
        TradeGold = JsonUtil::toFloat(v[6]);
        TradeGlass = JsonUtil::toFloat(v[7]);
        DropPower = JsonUtil::toFloat(v[8]);
        return;
    }
    // Negative indices are caught before the cast, which would turn -1 into a huge unsigned
    // number.
    const rapidjson::Value* row =
        index < 0 ? nullptr
                  : JsonUtil::element(VexData::GetInstance()->m_PlaneDoc, static_cast<std::size_t>(index));
    ID = JsonUtil::getInt(row, "ID");
    HP = JsonUtil::getInt(row, "HP");
    Attack = JsonUtil::getInt(row, "Attack");
    Power = JsonUtil::getFloat(row, "Power");
    Gold = JsonUtil::getFloat(row, "Gold");
    Glass = JsonUtil::getFloat(row, "Glass");
    TradeGold = JsonUtil::getFloat(row, "TradeGold");
    TradeGlass = JsonUtil::getFloat(row, "TradeGlass");
    DropPower = JsonUtil::getFloat(row, "DropPower");
}
