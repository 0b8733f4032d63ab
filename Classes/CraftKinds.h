#pragma once

#include <span>

#include "GameEntity.h"
#include "engine/base/RefVector.h"

class AirCraft;

/// What the game knows of one kind of enemy craft.
struct CraftKind {
    int kind;                             // its EntityKind
    int slot;                             // its place in this table (launch counts)
    const char* name;                     // its key in the state dump's launch counts
    const char* poolName;                 // its pool's key in the state dump
    int tableRow;                         // its row of "Plane.json"
    bool fliesAhead;                      // moves along its heading every frame
    AirCraft* (*create)();                // a new craft of the kind's class
    sky::RefVector<AirCraft>& (*pool)();  // its recycled craft
};

/// The enemy craft kinds are Kind_Fodder up to Kind_CraftEnd, with no gap.
inline constexpr int kFirstCraftKind = Kind_Fodder;
inline constexpr int kLastCraftKind = Kind_CraftEnd - 1;
inline constexpr int kCraftKindCount = kLastCraftKind - kFirstCraftKind + 1;

/// Every enemy craft kind, in kind order.
std::span<const CraftKind, kCraftKindCount> craftKinds();
/// The entry of `kind`, or null for a kind that is no enemy craft.
const CraftKind* craftKind(int kind);
/// The "Plane.json" row of an enemy craft kind (0 for another kind).
int craftTableRow(int kind);
