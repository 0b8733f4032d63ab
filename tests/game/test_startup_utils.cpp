/*
 * Checks the data path helper and the random draws. The draw tests either seed the generator
 * normally or use setNextDraw() to force an exact draw, so that the ends of a range are tested
 * directly and not left to luck.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "BaseDef.h"

namespace {

TEST(DataPath, PrefixesTheDataFolderAndSharesTheScratchText) {
    const char* first = GetDataPath("config.json");
    EXPECT_STREQ(first, "data/config.json");
    EXPECT_EQ(first, GetTempStr().c_str());
    // Copied, because the pointer refers to shared text that the next GetDataPath() call
    // overwrites.
    const std::string kept = first;
    EXPECT_STREQ(GetDataPath("Plane.json"), "data/Plane.json");
    EXPECT_EQ(GetTempStr(), "data/Plane.json");  // the second call overwrote the first result
    EXPECT_EQ(kept, "data/config.json");
    EXPECT_STREQ(G_DATA_PATH, "data/");
}

// Puts the generator in the state whose next lrand48() is `next` (the top 31 of 48 bits).
void setNextDraw(std::uint32_t next) {
    constexpr std::uint64_t a = 0x5DEECE66DULL, c = 0xB, mask = (1ULL << 48) - 1;
    std::uint64_t inv = a;  // a is odd, so Newton's iteration finds its inverse modulo 2^48
    // Each round doubles the number of correct low bits. a * a is 1 modulo 8, so it starts with 3
    // and passes 48 after four rounds.
    for (int i = 0; i < 6; ++i) inv *= 2 - a * inv;
    // lrand48() drops the low 17 bits, so their value does not affect the draw.
    const std::uint64_t after = (static_cast<std::uint64_t>(next) << 17) | 0x1FFFF;
    // Undoes one generator step, state * a + c modulo 2^48, so that the next call lands on after.
    const std::uint64_t before = (inv * ((after - c) & mask)) & mask;
    unsigned short seed[3] = {static_cast<unsigned short>(before), static_cast<unsigned short>(before >> 16),
                              static_cast<unsigned short>(before >> 32)};
    seed48(seed);
}

TEST(RandValue, LargestDrawStaysBelowN) {
    for (int n : {1, 2, 9, 100, 1000, 1 << 20, 1 << 30, INT_MAX}) {
        setNextDraw(0x7FFFFFFF);
        EXPECT_EQ(GetRandValue<int>(n), n - 1) << n;
    }
    setNextDraw(0x7FFFFFFF);
    // A float may round the largest draw up to 5 itself, so the limit is included here; the double
    // below stays under its limit.
    EXPECT_LE(GetRandValue<float>(5.0f), 5.0f);
    setNextDraw(0x7FFFFFFF);
    EXPECT_LT(GetRandValue<double>(4.0), 4.0);  // the heavy craft's start side stays below 4
    setNextDraw(0);
    EXPECT_EQ(GetRandValue<int>(100), 0);
    setNextDraw(0);
    EXPECT_EQ(GetRandValue<float>(5.0f), 0.0f);
}

TEST(RandValue, SmallRangesAndChoices) {
    SeedRandom(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(GetRandValue<int>(0), 0);
        EXPECT_EQ(GetRandValue<int>(1), 0);
        const int k = GetRandValue<int>(4) + 1;
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 4);
        seen.insert(k);
        const float f = GetRandValue<float>(2.5f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(RandValue, SameSeedSameDraws) {
    SeedRandom(99);
    const int a = GetRandValue<int>(1000), b = GetRandValue<int>(1000);
    SeedRandom(99);
    EXPECT_EQ(GetRandValue<int>(1000), a);
    EXPECT_EQ(GetRandValue<int>(1000), b);
}

}  // namespace
