#include <set>
#include <string>

#include "CraftKinds.h"
#include "test_entities_fixture.h"

using CraftKindTest = EntityTest;

// The table has one right entry for every craft kind of the enumeration, so a kind added to the
// enumeration without its entry fails here.
TEST_F(CraftKindTest, EveryCraftKindHasItsEntry) {
    std::set<std::string> names, poolNames;
    std::set<const sky::RefVector<AirCraft>*> pools;
    for (int kind = kFirstCraftKind; kind < Kind_CraftEnd; ++kind) {
        SCOPED_TRACE(kind);
        const CraftKind* entry = craftKind(kind);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, kind);
        EXPECT_EQ(&craftKinds()[static_cast<size_t>(entry->slot)], entry);
        EXPECT_EQ(entry->name, std::to_string(kind));
        names.insert(entry->name);
        poolNames.insert(entry->poolName);
        pools.insert(&entry->pool());
        sky::RefPtr<AirCraft> craft(entry->create());
        ASSERT_NE(craft, nullptr);
        EXPECT_EQ(craft->getType(), kind);
        EXPECT_EQ(craft->getDataIndex(), entry->tableRow);
        // Recycled into its own pool, and taken from there again.
        EnemyController::enemies.pushBack(craft.get());
        EnemyController::erase(static_cast<int>(EnemyController::enemies.size()) - 1, false);
        EXPECT_TRUE(entry->pool().contains(craft.get()));
        EXPECT_EQ(EnemyController::createOrGet(kind), craft.get());
    }
    EXPECT_EQ(names.size(), size_t(kCraftKindCount));
    EXPECT_EQ(poolNames.size(), size_t(kCraftKindCount));
    EXPECT_EQ(pools.size(), size_t(kCraftKindCount));
    for (int other : {int(Kind_PlayerShot), int(Kind_EnemyShot), int(Kind_PlayerSide), int(Kind_EnemySide),
                      int(Kind_CraftEnd), -1})
        EXPECT_EQ(craftKind(other), nullptr) << other;
}
