#pragma once

#include <cstddef>
#include <iterator>

/// One row of "Plane.json": 0 small enemies, 1 heavy craft, 2 boss, 3 the player's plane.
class PlaneData {
public:
    /// The row's members, in the order of the fields below.
    static constexpr const char* kMembers[] = {"ID",    "HP",        "Attack",     "Power",    "Gold",
                                               "Glass", "TradeGold", "TradeGlass", "DropPower"};
    static constexpr std::size_t kMemberCount = std::size(kMembers);

    /// Reads row `index` from the parsed table (a value changed in place is seen); a missing
    /// row or member reads as 0.
    void LoadData(int index);

    int ID = 0;
    int HP = 0;
    int Attack = 0;
    float Power = 0.0f;
    float Gold = 0.0f;
    float Glass = 0.0f;
    float TradeGold = 0.0f;
    float TradeGlass = 0.0f;
    float DropPower = 0.0f;
};
