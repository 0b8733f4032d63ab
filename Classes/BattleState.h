#pragma once

/// Registers the art the battle needs with the engine's caches (they ignore repeats), for a
/// battle started without the loading scene.
void loadBattleResources();

/// Adds the battle's fields to the `game` object of the state dump.
void addBattleStateDump();
