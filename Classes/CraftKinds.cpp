/*
 * Maps each craft kind to its table row, maker and pool through one constant table, so other code
 * can look a kind up instead of branching on it.
 */
#include "CraftKinds.h"

#include "BigDude.h"
#include "Boss.h"
#include "Fodder.h"
#include "GameControllers.h"

namespace {

// Returns the base pointer, which gives the makers of all kinds one common type.
template <class T>
AirCraft* make() {
    return T::create();
}

const CraftKind kKinds[kCraftKindCount] = {
    {Kind_Fodder, 0, "5", "_fodderPool", 0, true, &make<Fodder>,
     []() -> sky::RefVector<AirCraft>& { return EnemyController::_fodderPool; }},
    {Kind_FodderLeader, 1, "6", "_fodderLPool", 0, true, &make<FodderLeader>,
     []() -> sky::RefVector<AirCraft>& { return EnemyController::_fodderLPool; }},
    {Kind_BigDude, 2, "7", "_bigDudePool", 1, false, &make<BigDude>,
     []() -> sky::RefVector<AirCraft>& { return EnemyController::_bigDudePool; }},
    {Kind_Boss, 3, "8", "_bossPool", 2, false, &make<Boss>,
     []() -> sky::RefVector<AirCraft>& { return EnemyController::_bossPool; }},
};

}  // namespace

std::span<const CraftKind, kCraftKindCount> craftKinds() { return kKinds; }

// Rows must stand in kind order, as the kind minus the first kind is the index; a row that doesn't
// match yields null.
const CraftKind* craftKind(int kind) {
    if (kind < kFirstCraftKind || kind > kLastCraftKind) return nullptr;
    const CraftKind& entry = kKinds[kind - kFirstCraftKind];
    return entry.kind == kind ? &entry : nullptr;
}

// An unknown kind gets row 0, the same as Kind_Fodder.
int craftTableRow(int kind) {
    const CraftKind* entry = craftKind(kind);
    return entry ? entry->tableRow : 0;
}
