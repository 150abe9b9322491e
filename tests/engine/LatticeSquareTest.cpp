#include "engine/LatticeSquare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Every state's pair inside the square, by running through all m states.
Pairs PairsByScan(const Lcg& lcg, PeriodSquare square)
{
    Pairs pairs;
    for (Unsigned128 x = 0; x < lcg.modulus; ++x) {
        const std::uint64_t y = lcg.Next(static_cast<std::uint64_t>(x));
        if (x >= square.left && x - square.left < square.side && y >= square.bottom && y - square.bottom < square.side)
            pairs.emplace_back(static_cast<std::uint64_t>(x), y);
    }
    std::ranges::sort(pairs);
    return pairs;
}

struct SquareCase {
    const char* name;
    Lcg lcg;
    PeriodSquare square;
    friend void PrintTo(const SquareCase& c, std::ostream* out) { *out << c.name; }
};

class LatticeSquareScan : public testing::TestWithParam<SquareCase> {};

TEST_P(LatticeSquareScan, SamePairsAsAScanOfEveryState)
{
    const SquarePairs found = PairsInSquare(GetParam().lcg, GetParam().square, 1 << 24);
    ASSERT_TRUE(found.complete);
    EXPECT_EQ(found.pairs, PairsByScan(GetParam().lcg, GetParam().square));
}

constexpr std::uint64_t kSide24 = 1 << 24;

INSTANTIATE_TEST_SUITE_P(Squares, LatticeSquareScan,
    testing::Values(
        // The program's own generator: the default square, the far corner, edges, a single point,
        // a square that runs past the range, the whole range.
        SquareCase { "program_default", ProgramLcg(), DefaultSquare(ProgramLcg()) },
        SquareCase { "program_far_corner", ProgramLcg(), { kSide24 - 167772, kSide24 - 167772, 167772 } },
        SquareCase { "program_left_edge", ProgramLcg(), { 0, 8000000, 100000 } },
        SquareCase { "program_top_edge", ProgramLcg(), { 5000000, kSide24 - 100000, 100000 } },
        SquareCase { "program_one_state", ProgramLcg(), { 1, 2323622, 1 } },
        SquareCase { "program_empty_unit", ProgramLcg(), { 2, 2323622, 1 } },
        SquareCase { "program_past_the_range", ProgramLcg(), { kSide24 - 1000, kSide24 - 200000, 400000 } },
        SquareCase { "program_whole_range", ProgramLcg(), { 0, 0, kSide24 } },
        // Small generators of full period and not: RANDU's multiplier on 2^12, c = 0; a multiplier
        // with a common factor with m; a prime modulus; m = 2 and a = 0.
        SquareCase { "small_full_period", { 1103515245 % 4096, 12345 % 4096, 4096 }, { 100, 200, 900 } },
        SquareCase { "small_randu_like", { 65539 % 4096, 0, 4096 }, { 0, 0, 4096 } },
        SquareCase { "small_common_factor", { 6, 5, 1000 }, { 300, 0, 500 } },
        SquareCase { "small_prime", { 16807, 0, 65521 }, { 30000, 30000, 8000 } },
        SquareCase { "two_states", { 0, 1, 2 }, { 0, 0, 2 } },
        SquareCase { "multiplier_one", { 1, 7, 100 }, { 90, 0, 10 } }),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LatticeSquare, MoreThanTheLimitIsReportedIncomplete)
{
    const PeriodSquare square = DefaultSquare(ProgramLcg());
    const std::size_t all = PairsByScan(ProgramLcg(), square).size();
    EXPECT_TRUE(PairsInSquare(ProgramLcg(), square, all).complete);
    const SquarePairs cut = PairsInSquare(ProgramLcg(), square, all - 1);
    EXPECT_FALSE(cut.complete);
    EXPECT_TRUE(cut.pairs.empty());
}

TEST(LatticeSquare, DefaultSquareIsOneHundredthOfASide)
{
    EXPECT_EQ(DefaultSquare(ProgramLcg()).side, kSide24 / 100);
    EXPECT_EQ(DefaultSquare({ 1, 1, 50 }).side, 1u);
}

// A larger period opens on a square of as many pairs as the program's own, not on one too full to draw.
TEST(LatticeSquare, DefaultSquareOfALargerPeriodHoldsAsManyPairs)
{
    const std::size_t own = PairsInSquare(ProgramLcg(), DefaultSquare(ProgramLcg()), 1 << 20).pairs.size();
    for (const Lcg lcg : { Lcg { 65539, 0, Unsigned128 { 1 } << 31 }, Lcg { 69069, 1, Unsigned128 { 1 } << 32 },
             Lcg { 6364136223846793005u, 1442695040888963407u, Unsigned128 { 1 } << 64 } }) {
        const SquarePairs found = PairsInSquare(lcg, DefaultSquare(lcg), 1 << 20);
        ASSERT_TRUE(found.complete) << lcg.multiplier;
        EXPECT_GT(found.pairs.size(), own * 9 / 10) << lcg.multiplier;
        EXPECT_LT(found.pairs.size(), own * 11 / 10) << lcg.multiplier;
    }
}

// A 2^64 modulus: the pairs of a small square far out, each checked against the generator.
TEST(LatticeSquare, FullWidthModulusGivesTruePairs)
{
    const Lcg lcg { 6364136223846793005u, 1442695040888963407u, Unsigned128 { 1 } << 64 };
    const PeriodSquare square { 0xF000000000000000u, 0x1000000000000000u, 1u << 30 };
    // About side^2 / m = 2^-4 pairs expected: widen until some are there.
    const SquarePairs found = PairsInSquare(lcg, { square.left, square.bottom, std::uint64_t { 1 } << 34 }, 1000);
    ASSERT_TRUE(found.complete);
    ASSERT_FALSE(found.pairs.empty());
    for (const auto& [x, y] : found.pairs) {
        EXPECT_EQ(lcg.Next(x), y);
        EXPECT_GE(x, square.left);
        EXPECT_GE(y, square.bottom);
    }
}

} // namespace
