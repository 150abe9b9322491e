#pragma once
// The computations behind the two Tasks commands, apart from the document that shows them.
#include "engine/Lcg24.h"

#include <array>
#include <cstdint>

inline constexpr int kDistributionDraws = 10000;
inline constexpr int kColourings = 10000;
inline constexpr int kGridSide = 10;
inline constexpr int kGridCells = kGridSide * kGridSide;

// How many of the first 10000 draws after `seed` fall into each of the 200 buckets.
std::array<int, kBuckets> CountDistribution(std::uint32_t seed);

struct LasVegasOutcome {
    std::array<int, kGridCells> cells; // colours of the last, accepted attempt, row by row
    int total;                         // attempts over all 10000 colourings
    int fewest;
    int most;
};

// The share of the generator's period that `draws` of its values read.
inline double PeriodShare(double draws)
{
    return draws / (Lcg24::kMask + 1.0);
}
// The values the colouring read: kGridCells at each attempt.
inline double ColouringDraws(const LasVegasOutcome& outcome)
{
    return static_cast<double>(outcome.total) * kGridCells;
}

// 10000 colourings, each repeating 100-draw attempts after `seed` until no row of ten is one colour.
LasVegasOutcome ColourByLasVegas(std::uint32_t seed);
