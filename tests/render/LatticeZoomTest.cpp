/*
 * Checks the arithmetic that zooms, moves and selects a square inside a range of 2^24 or 2^64
 * values. Points are given as shares of the square's side from its left and bottom, so 0.5, 0.5 is
 * the middle. The expected squares are exact integers, including those where an edge of the range
 * or the smallest side cuts the request short.
 */
#include "render/LatticeZoom.h"
#include "tests/support/PrintPeriodSquare.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned __int128 kM = 1u << 24;
// The cast comes before the shift because 2^64 does not fit in 64 bits.
constexpr unsigned __int128 kM64 = static_cast<unsigned __int128>(1) << 64;

TEST(LatticeZoom, ZoomKeepsItsPointAndStaysInsideTheRange)
{
    const PeriodSquare square { 1000, 2000, 400 };
    // The new left is left + (old side - new side) * share: out by ten about the middle gives 1000
    // + (400 - 4000) * 0.5 = -800, which is held at 0. The last case ends at 2^64 - 1, one short
    // of the range.
    const struct {
        const char* name;
        PeriodSquare got, expected;
    } cases[] = {
        { "in by half about the middle", Zoomed(square, kM, 0.5, 0.5, 0.5), { 1100, 2100, 200 } },
        { "in by half about the bottom-left corner", Zoomed(square, kM, 0.5, 0, 0), { 1000, 2000, 200 } },
        { "out by two about the top-right corner", Zoomed(square, kM, 2, 1, 1), { 600, 1600, 800 } },
        { "out past the left edge", Zoomed(square, kM, 10, 0.5, 0.5), { 0, 200, 4000 } },
        { "out past the whole range", Zoomed(square, kM, 1e9, 0.5, 0.5), { 0, 0, 1u << 24 } },
        { "in past the smallest side", Zoomed(square, kM, 1e-9, 0.5, 0.5), { 1198, 2198, kSmallestSide } },
        { "the whole of a 2^64 range", Zoomed(square, kM64, 1e30, 0.5, 0.5), { 0, 0, 18446744073709551615u } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(LatticeZoom, AMoveStopsAtTheRangesEdges)
{
    const PeriodSquare square { 1000, 2000, 400 };
    // Distances are shares of the side, so 0.25 moves by 100. At the far edge the square keeps its
    // side and its start stops at the range less that side.
    const struct {
        const char* name;
        PeriodSquare got, expected;
    } cases[] = {
        { "a quarter right and up", Moved(square, kM, 0.25, 0.25), { 1100, 2100, 400 } },
        { "a quarter left and down", Moved(square, kM, -0.25, -0.25), { 900, 1900, 400 } },
        { "past the left and bottom edges", Moved(square, kM, -100, -100), { 0, 0, 400 } },
        { "past the right and top edges", Moved(square, kM, 1e6, 1e6), { (1u << 24) - 400, (1u << 24) - 400, 400 } },
        { "past the top of a 2^64 range", Moved({ 0, 0, 1u << 20 }, kM64, 0, 1e30),
            { 0, 18446744073708503040u, 1u << 20 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(LatticeZoom, ADraggedRectangleBecomesTheSquareOfItsLongerSide)
{
    const PeriodSquare square { 1000, 2000, 400 };
    // The rectangle is 200 wide and 100 high, its middle at 1200, 2250. A square of side 200 about
    // that middle starts at 1100, 2150, whichever corner the drag began from.
    EXPECT_EQ(Selected(square, kM, 0.25, 0.5, 0.75, 0.75), (PeriodSquare { 1100, 2150, 200 }));
    EXPECT_EQ(Selected(square, kM, 0.75, 0.75, 0.25, 0.5), (PeriodSquare { 1100, 2150, 200 }));
    EXPECT_EQ(Selected(square, kM, 0.5, 0.5, 0.5, 0.5), (PeriodSquare { 1198, 2198, kSmallestSide }));
}

} // namespace
