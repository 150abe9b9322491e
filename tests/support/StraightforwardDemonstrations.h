#pragma once
// The two demonstrations exactly as their steps read, one draw after another: the yardstick that the
// engine's computations must equal bit for bit (tests) and outrun (benchmarks).
#include "engine/Demonstrations.h"
#include "engine/Lcg24.h"

#include <algorithm>
#include <array>
#include <cstdint>

struct StraightforwardDistribution {
    std::array<int, kBuckets> counts {};
    int maxCount = 0;
};

// `maxCount` starts at the document's scale and grows with every count drawn.
inline StraightforwardDistribution RunStraightforwardDistribution(std::uint32_t seed, int maxCount)
{
    StraightforwardDistribution result;
    result.maxCount = maxCount;
    Lcg24 generator;
    generator.Seed(seed);
    for (int i = 0; i < kDistributionDraws; ++i) {
        const int count = ++result.counts[Lcg24::Bucket(generator.Next())];
        result.maxCount = std::max(result.maxCount, count);
    }
    return result;
}

inline bool StraightforwardColouringValid(const std::array<int, kGridCells>& cells)
{
    for (int row = 0; row < 10; ++row) {
        const int* first = &cells[static_cast<size_t>(10 * row)];
        if (std::all_of(first, first + 10, [&](int cell) { return cell == first[0]; }))
            return false;
    }
    return true;
}

inline LasVegasOutcome RunStraightforwardLasVegas(std::uint32_t seed)
{
    LasVegasOutcome outcome { {}, 0, -1, 0 };
    Lcg24 generator;
    generator.Seed(seed);
    for (int trial = 0; trial < kColourings; ++trial) {
        int attempts = 0;
        do {
            for (int& cell : outcome.cells)
                cell = static_cast<int>(Lcg24::Colour(generator.Next()));
            ++attempts;
        } while (!StraightforwardColouringValid(outcome.cells));
        outcome.total += attempts;
        if (outcome.fewest > attempts || outcome.fewest == -1)
            outcome.fewest = attempts;
        outcome.most = std::max(outcome.most, attempts);
    }
    return outcome;
}
