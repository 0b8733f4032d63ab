#pragma once
// Whole-number arithmetic on table and profile values, which may be anything a file holds:
// results stop at int's limits instead of overflowing.

#include <algorithm>
#include <climits>
#include <cmath>

/// Truncated toward zero; beyond int's range it stops at the nearest limit, NaN is 0.
inline int SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

/// A sum worked out in 64 bits, stopping at int's limits.
inline int SaturatingSum(long long sum) {
    return static_cast<int>(
        std::clamp(sum, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

/// a + b, stopping at int's limits.
inline int SaturatingAdd(int a, int b) { return SaturatingSum(static_cast<long long>(a) + b); }
