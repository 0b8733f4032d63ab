#include "PlaneData.h"

#include "JsonUtil.h"
#include "VexData.h"

void PlaneData::LoadData(int index) {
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
