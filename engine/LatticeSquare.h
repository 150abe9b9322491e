#pragma once
// Every pair (x, Next(x)) of the generator's states inside a square, found from a reduced basis of
// the pairs' lattice rather than by running through the states, so that any square is exact and quick.
#include "engine/Lcg.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// [left, left + side) x [bottom, bottom + side), in the generator's units.
struct PeriodSquare {
    std::uint64_t left, bottom, side;
    friend bool operator==(const PeriodSquare&, const PeriodSquare&) = default;
};

// One hundredth of a side, where the lines show plainly; for a larger period the square that holds
// as many pairs, so that the picture opens on its lines and not on more pairs than it can draw.
PeriodSquare DefaultSquare(const Lcg& lcg);

struct SquarePairs {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs; // by x, then y
    bool complete;                                              // false: more than `limit`, and `pairs` holds none
};

// The pairs (x, Next(x)) for every state x from 0 to m - 1 that fall in the square (the part of it
// below m on each side).
SquarePairs PairsInSquare(const Lcg& lcg, PeriodSquare square, std::size_t limit);
