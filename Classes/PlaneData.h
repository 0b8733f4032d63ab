#pragma once

/// One row of "Plane.json": 0 small enemies, 1 heavy craft, 2 boss, 3 the player's plane.
class PlaneData {
public:
    /// Reads row `index` anew from the parsed table; a missing row or member reads as 0.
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
