#pragma once

class Player;

/// The battle's per-frame rule pass: protection, timers, bullets, enemies, pickups, power-ups.
class GameController {
public:
    /// Does nothing unless `player` lives and the battle is being fought.
    static void update(float dt, Player* player);
};
