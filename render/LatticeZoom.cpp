/*
 * Computes a new square of the period for each zoom, pan or selection. Each operation works out
 * edges and side as real numbers, then passes them to one helper that rounds them and pushes the
 * square back within the modulus. No state is kept between calls.
 */
#include "render/LatticeZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Long double holds every 64-bit value exactly, so a square's edges move by whole units only.
using Real = long double;

Real LargestSide(unsigned __int128 modulus)
{
    // A modulus of 2^64 exceeds a 64-bit side by one, so the cap becomes 2^64 - 1.
    return std::min<Real>(static_cast<Real>(modulus), static_cast<Real>(std::numeric_limits<std::uint64_t>::max()));
}

// The square of the side, its left and bottom edges at least 0 and its far edges at most m.
PeriodSquare Inside(unsigned __int128 modulus, Real left, Real bottom, Real side)
{
    side = std::clamp(std::round(side), static_cast<Real>(kSmallestSide), LargestSide(modulus));
    // Needs the final side: with m = 100 and side 30, an edge asked for at 85 lands on 70.
    const Real room = static_cast<Real>(modulus) - side;
    const auto edge = [&](Real at) { return static_cast<std::uint64_t>(std::clamp(std::round(at), Real(0), room)); };
    return { edge(left), edge(bottom), static_cast<std::uint64_t>(side) };
}

} // namespace

PeriodSquare Zoomed(const PeriodSquare& square, unsigned __int128 modulus, double factor, double fx, double fy)
{
    const Real side = static_cast<Real>(square.side);
    // Clamped before the edges are derived, otherwise zooming at a limit would shift the square.
    // Side 80, factor 0.5, fx 0.25: left moves 10, and the point 20 units in stays put.
    const Real newSide = std::clamp(side * factor, static_cast<Real>(kSmallestSide), LargestSide(modulus));
    return Inside(modulus, square.left + (side - newSide) * fx, square.bottom + (side - newSide) * fy, newSide);
}

PeriodSquare Moved(const PeriodSquare& square, unsigned __int128 modulus, double dx, double dy)
{
    const Real side = static_cast<Real>(square.side);
    return Inside(modulus, square.left + side * dx, square.bottom + side * dy, side);
}

PeriodSquare Selected(const PeriodSquare& square, unsigned __int128 modulus, double x0, double y0, double x1, double y1)
{
    const Real side = static_cast<Real>(square.side);
    const Real newSide = std::clamp(
        side * std::max(std::abs(x1 - x0), std::abs(y1 - y0)), static_cast<Real>(kSmallestSide), LargestSide(modulus));
    const Real centreX = square.left + side * (x0 + x1) / 2, centreY = square.bottom + side * (y0 + y1) / 2;
    return Inside(modulus, centreX - newSide / 2, centreY - newSide / 2, newSide);
}
