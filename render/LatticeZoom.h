#pragma once
// The square of the period that the window's lattice picture shows, moved and zoomed. Every square
// comes back inside the generator's range, [0, m) each way, and between kSmallestSide units and
// the whole range a side.
#include "engine/LatticeSquare.h"

inline constexpr std::uint64_t kSmallestSide = 4;

// The square `factor` times as large (below 1: zoomed in), the point at (fx, fy) of it kept where
// it is; fx and fy are shares of its side from its left and its bottom.
PeriodSquare Zoomed(const PeriodSquare& square, unsigned __int128 modulus, double factor, double fx, double fy);
// The square moved by (dx, dy) of its side, right and up.
PeriodSquare Moved(const PeriodSquare& square, unsigned __int128 modulus, double dx, double dy);
// The part of the square between the shares (x0, y0) and (x1, y1) of its side, in any order, as a
// square as large as its longer side, centred on it.
PeriodSquare Selected(
    const PeriodSquare& square, unsigned __int128 modulus, double x0, double y0, double x1, double y1);
