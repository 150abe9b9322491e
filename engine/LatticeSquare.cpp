#include "engine/LatticeSquare.h"

#include "engine/LastComputed.h"
#include "engine/LatticeReduction.h"
#include "engine/Lcg24.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Point = std::array<__int128, 2>;

// The pairs in one hundredth of a side of the program's own generator: about 1678, some 41 lines
// of 41 pairs for a good generator, wherever its period is.
constexpr double kPairsShown = static_cast<double>(Lcg24::kPeriod) / (100 * 100);

// Past any coefficient a point of the square can have.
constexpr __int128 kFar = __int128 { 1 } << 100;

__int128 FloorDivision(__int128 a, __int128 b)
{
    const __int128 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

__int128 CeilDivision(__int128 a, __int128 b)
{
    return -FloorDivision(-a, b);
}

// The k with low <= start + k step <= high, as [first, last] (empty when first > last).
std::pair<__int128, __int128> StepsInside(__int128 start, __int128 step, __int128 low, __int128 high)
{
    if (step == 0)
        return start >= low && start <= high ? std::pair<__int128, __int128> { -kFar, kFar }
                                             : std::pair<__int128, __int128> { 1, 0 };
    if (step < 0)
        return StepsInside(-start, -step, -high, -low);
    return { CeilDivision(low - start, step), FloorDivision(high - start, step) };
}

// Which multiple j of b2 a point p = origin + i b1 + j b2 has, approximately: the cross products
// may pass 2^127, so they are taken in long double, whose error stays far below one step.
long double Coefficient(const Point& b1, const Point& b2, const Point& offset)
{
    const auto cross = [](const Point& a, const Point& b) {
        return static_cast<long double>(a[0]) * static_cast<long double>(b[1])
            - static_cast<long double>(a[1]) * static_cast<long double>(b[0]);
    };
    return cross(b1, offset) / cross(b1, b2);
}

// A reduced basis of the pairs' lattice, its shorter vector first: the pairs are the points
// (0, c) + i (1, a) + k (0, m) with 0 <= x, y < m.
std::array<Point, 2> ReducedBasis(const Lcg& lcg)
{
    // Once for a generator: a window zooming its square asks again at every step.
    static LastComputed<Lcg, std::array<Point, 2>> last;
    return last.Of(lcg, [](const Lcg& generator) {
        BigRows rows
            = LllReduced({ { 1, BigFrom(Unsigned128 { generator.multiplier }) }, { 0, BigFrom(generator.modulus) } });
        std::array<Point, 2> basis {};
        for (std::size_t i = 0; i < 2; ++i)
            basis[i] = { Int128From(rows[i][0]), Int128From(rows[i][1]) };
        return basis;
    });
}

} // namespace

PeriodSquare DefaultSquare(const Lcg& lcg)
{
    const double states = static_cast<double>(lcg.modulus);
    const double side = std::min(states / 100, std::sqrt(kPairsShown * states));
    return { .left = 0, .bottom = 0, .side = std::max<std::uint64_t>(static_cast<std::uint64_t>(side), 1) };
}

SquarePairs PairsInSquare(const Lcg& lcg, PeriodSquare square, std::size_t limit)
{
    const auto modulus = static_cast<__int128>(lcg.modulus);
    const Point low { square.left, square.bottom };
    const Point high { std::min<__int128>(__int128 { square.left } + square.side, modulus) - 1,
        std::min<__int128>(__int128 { square.bottom } + square.side, modulus) - 1 };
    SquarePairs found { .pairs = {}, .complete = true };
    if (high[0] < low[0] || high[1] < low[1])
        return found;

    // The pairs lie on the lines origin + j b2 + i b1, one line for each j; those that cross the
    // square have j between the corners' coefficients.
    const auto [b1, b2] = ReducedBasis(lcg);
    const Point origin { 0, lcg.increment };
    long double first = 0;
    long double last = 0;
    bool seen = false;
    for (const __int128 x : { low[0], high[0] })
        for (const __int128 y : { low[1], high[1] }) {
            const long double j = Coefficient(b1, b2, { x - origin[0], y - origin[1] });
            first = seen ? std::min(first, j) : j;
            last = seen ? std::max(last, j) : j;
            seen = true;
        }
    for (auto j = static_cast<__int128>(first) - 2; j <= static_cast<__int128>(last) + 2; ++j) {
        const Point start { origin[0] + j * b2[0], origin[1] + j * b2[1] };
        const auto [xFirst, xLast] = StepsInside(start[0], b1[0], low[0], high[0]);
        const auto [yFirst, yLast] = StepsInside(start[1], b1[1], low[1], high[1]);
        const __int128 iFirst = std::max(xFirst, yFirst);
        const __int128 iLast = std::min(xLast, yLast);
        if (iFirst > iLast)
            continue;
        if (iLast - iFirst + 1 > static_cast<__int128>(limit - found.pairs.size()))
            return { .pairs = {}, .complete = false };
        for (__int128 i = iFirst; i <= iLast; ++i)
            found.pairs.emplace_back(
                static_cast<std::uint64_t>(start[0] + i * b1[0]), static_cast<std::uint64_t>(start[1] + i * b1[1]));
    }
    std::ranges::sort(found.pairs);
    return found;
}
