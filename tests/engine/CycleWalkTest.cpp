/*
 * Checks that summarising a range of seeds by a walk along the generator's cycle gives the figures
 * that running its seeds one at a time gives. SeedBySeed makes the slow reference, Walked calls
 * SummariseByWalk, and ExpectSame compares the two summaries. Ranges too long for the slow way are
 * held against fixed figures or against a walk of the whole period, which those figures pin down.
 * The last test covers progress reports and stopping.
 */
#include "engine/CycleWalk.h"

#include "engine/Demonstrations.h"
#include "engine/Statistics.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

// 16777216 states: seeds that differ by a multiple of this start from the same one.
constexpr std::uint64_t kPeriod = 1ull << 24;

// The summary as the command line's sweep makes it: every seed run from its clock reading, of which
// only the low 32 bits seed the generator.
SweepSummary SeedBySeed(std::uint64_t first, std::uint64_t last, bool distribution, bool lasVegas)
{
    SweepSummary summary;
    // Ends on equality inside the loop, since last may be the greatest 64-bit value, which no
    // counter can pass.
    for (std::uint64_t seed = first;; ++seed) {
        // Drops the high bits: a seed of 2^32 + 5 runs as 5.
        const auto clock = static_cast<std::uint32_t>(seed);
        if (distribution)
            summary.AddDistribution(CountDistribution(clock));
        if (lasVegas) {
            const LasVegasOutcome outcome = ColourByLasVegas(clock);
            summary.AddLasVegas(outcome.total, outcome.fewest, outcome.most);
        }
        if (seed == last)
            return summary;
    }
}

SweepSummary Walked(const WalkedRange& range, unsigned threads = 2)
{
    const std::atomic<bool> stop = false;
    // Ignores the progress and never asks for a stop, so a walk without a result is an error here.
    std::optional<SweepSummary> summary = SummariseByWalk(
        range, threads, [](double) {}, stop);
    EXPECT_TRUE(summary.has_value());
    // An empty summary takes the place of a missing one, so the caller's comparison fails instead
    // of reading an empty optional.
    return summary.value_or(SweepSummary());
}

// Every figure, to the bit: the output is printed from these.
void ExpectSame(const SweepSummary& walked, const SweepSummary& expected)
{
    // The counts come first, as they decide which figures exist. A mismatch leaves only this
    // helper, not the test that called it.
    ASSERT_EQ(walked.DistributionSeeds(), expected.DistributionSeeds());
    ASSERT_EQ(walked.LasVegasSeeds(), expected.LasVegasSeeds());
    // A demonstration that was left out has no seeds and so no figures to compare; the counts
    // above have already shown that both sides left it out.
    if (expected.DistributionSeeds() != 0) {
        const DistributionSummary a = walked.Distribution(), b = expected.Distribution();
        EXPECT_EQ(a.ksStatistic, b.ksStatistic);
        EXPECT_EQ(a.ksPValue, b.ksPValue);
        EXPECT_EQ(a.shareBelow1Percent, b.shareBelow1Percent);
        EXPECT_EQ(a.shareBelow5Percent, b.shareBelow5Percent);
        EXPECT_EQ(a.meanChiSquare, b.meanChiSquare);
        EXPECT_EQ(a.pValueShares, b.pValueShares);
    }
    if (expected.LasVegasSeeds() != 0) {
        const LasVegasSummary a = walked.LasVegas(), b = expected.LasVegas();
        EXPECT_EQ(a.meanZ, b.meanZ);
        EXPECT_EQ(a.standardDeviationZ, b.standardDeviationZ);
        EXPECT_EQ(a.shareAbsZOver196, b.shareAbsZOver196);
        EXPECT_EQ(a.fewestAttempts, b.fewestAttempts);
        EXPECT_EQ(a.mostAttempts, b.mostAttempts);
        EXPECT_EQ(a.zBins.edges, b.zBins.edges);
        EXPECT_EQ(a.zBins.shares, b.zBins.shares);
        EXPECT_EQ(a.zBins.normalShares, b.zBins.normalShares);
    }
}

struct RangeCase {
    std::string name;
    std::uint64_t first;
    std::uint64_t last;

    friend void PrintTo(const RangeCase& c, std::ostream* out)
    {
        *out << c.name << ": seeds " << c.first << ".." << c.last;
    }
};

class CycleWalkRange : public testing::TestWithParam<RangeCase> {};

TEST_P(CycleWalkRange, GivesWhatTheSeedsRunOneByOneGive)
{
    const RangeCase& range = GetParam();
    ExpectSame(Walked({ range.first, range.last, true, true }), SeedBySeed(range.first, range.last, true, true));
}

// Where a walk goes wrong: the window's start on the cycle, the seeds' wrap from the last state to
// the first, and clock readings beyond 32 bits, whose high bits seed nothing.
INSTANTIATE_TEST_SUITE_P(Ranges, CycleWalkRange,
    testing::Values(RangeCase { "a few seeds from 0", 0, 299 }, RangeCase { "one seed", 123456, 123456 },
        RangeCase { "starting at the last state", kPeriod - 1, kPeriod + 150 },
        RangeCase { "across a multiple of 2^24", 5 * kPeriod - 170, 5 * kPeriod + 130 },
        RangeCase { "across 2^32", (1ull << 32) - 100, (1ull << 32) + 99 },
        RangeCase { "far beyond 32 bits", 0xFFFFFFFFFFFFFE00ull, 0xFFFFFFFFFFFFFFFFull }),
    [](const testing::TestParamInfo<RangeCase>& param) { return CaseName(param.param.name); });

// The figures the whole period gives, from every seed 0 to 16777215 run one by one.
TEST(CycleWalk, WholePeriodGivesTheFiguresOfEverySeedRun)
{
    // Both ends are included, so the last seed is kPeriod - 1 and each state comes exactly once.
    const SweepSummary summary = Walked({ 0, kPeriod - 1, true, true });
    const DistributionSummary d = summary.Distribution();
    EXPECT_EQ(d.seeds, kPeriod);
    EXPECT_EQ(d.ksStatistic, 0.009454874726202211);
    EXPECT_EQ(d.shareBelow1Percent, 0.012502908706665039);
    EXPECT_EQ(d.shareBelow5Percent, 0.05128216743469238);
    EXPECT_EQ(d.meanChiSquare, 199.0153655815128);
    const LasVegasSummary v = summary.LasVegas();
    EXPECT_EQ(v.seeds, kPeriod);
    EXPECT_EQ(v.meanZ, 0.04077544391946869);
    EXPECT_EQ(v.standardDeviationZ, 0.9583624246243931);
    EXPECT_EQ(v.shareAbsZOver196, 0.03681290149688721);
    EXPECT_EQ(v.fewestAttempts, 1);
    EXPECT_EQ(v.mostAttempts, 4);
}

// Every seed there is: each state has 2^40 of them, so every share is the whole period's, to the bit.
// The count, 2^64, is one more than 64 bits hold.
TEST(CycleWalk, EverySeedThereIsGivesTheWholePeriodsShares)
{
    // Shifted in the wider type, as 1 << 64 does not fit in 64 bits. It is 2^40 times the 2^24
    // seeds of a period.
    const ValueCount kAllSeeds = ValueCount { 1 } << 64;
    const SweepSummary all = Walked({ 0, std::numeric_limits<std::uint64_t>::max(), true, true });
    const SweepSummary period = Walked({ 0, kPeriod - 1, true, true });
    const DistributionSummary a = all.Distribution(), b = period.Distribution();
    EXPECT_TRUE(a.seeds == kAllSeeds) << "seeds: " << double(a.seeds);
    EXPECT_EQ(a.ksStatistic, b.ksStatistic);
    // The one figure that depends on the number of seeds as well as on their shares, so it is
    // worked out again for 2^64 seeds instead of being compared with the period's.
    EXPECT_EQ(a.ksPValue, KolmogorovSmirnovUpperTail(a.ksStatistic, kAllSeeds));
    EXPECT_EQ(a.shareBelow1Percent, b.shareBelow1Percent);
    EXPECT_EQ(a.shareBelow5Percent, b.shareBelow5Percent);
    EXPECT_EQ(a.meanChiSquare, b.meanChiSquare);
    EXPECT_EQ(a.pValueShares, b.pValueShares);
    const LasVegasSummary c = all.LasVegas(), d = period.LasVegas();
    EXPECT_TRUE(c.seeds == kAllSeeds) << "seeds: " << double(c.seeds);
    EXPECT_EQ(c.meanZ, d.meanZ);
    EXPECT_EQ(c.standardDeviationZ, d.standardDeviationZ);
    EXPECT_EQ(c.shareAbsZOver196, d.shareAbsZOver196);
    EXPECT_EQ(c.fewestAttempts, d.fewestAttempts);
    EXPECT_EQ(c.mostAttempts, d.mostAttempts);
    EXPECT_EQ(c.zBins.shares, d.zBins.shares);
}

// Past a period every state has one seed more; those of the overhang are the range's first ones.
TEST(CycleWalk, LongerThanAPeriodCountsEachStateAsOftenAsItsSeeds)
{
    // 3 * kPeriod + 1000 starts from the same state as seed 1000. The range is a period and 250
    // seeds long, so the states of seeds 1000 to 1249 count twice and all others once.
    const std::uint64_t first = 3 * kPeriod + 1000;
    const std::uint64_t overhang = 250;
    SweepSummary expected = Walked({ 0, kPeriod - 1, true, true });
    expected.Merge(SeedBySeed(first, first + overhang - 1, true, true));
    ExpectSame(Walked({ first, first + kPeriod + overhang - 1, true, true }), expected);
}

TEST(CycleWalk, OneDemonstrationAloneAndAnyNumberOfThreadsGiveTheSame)
{
    // 101 seeds across the end of the period, so the walk also has to wrap when it runs one
    // demonstration alone.
    const std::uint64_t first = kPeriod - 40;
    const std::uint64_t last = kPeriod + 60;
    ExpectSame(Walked({ first, last, true, false }, 1), SeedBySeed(first, last, true, false));
    ExpectSame(Walked({ first, last, false, true }, 7), SeedBySeed(first, last, false, true));
}

TEST(CycleWalk, TellsItsProgressAndStopsWhenAsked)
{
    std::atomic<bool> stop = false;
    std::vector<double> shares;
    // Raises the stop from within the second report. With one thread the reports come one after
    // another, so the vector needs no lock.
    const auto stopAfterTwo = [&](double share) {
        shares.push_back(share);
        stop = shares.size() == 2;
    };
    EXPECT_FALSE(SummariseByWalk({ 0, 999, true, true }, 1, stopAfterTwo, stop).has_value());
    // Exactly two reports: the walk looks at the flag before it reports a third segment. Each
    // share is the number of segments done over kSegments.
    EXPECT_EQ(shares, (std::vector<double> { 1.0 / CycleWalk::kSegments, 2.0 / CycleWalk::kSegments }));

    // The flag is still up from the walk before and would end this one too.
    stop = false;
    shares.clear();
    EXPECT_TRUE(SummariseByWalk(
        { 0, 999, true, false }, 1, [&](double share) { shares.push_back(share); }, stop));
    // One report for each segment, and the last is exactly 1.
    ASSERT_EQ(shares.size(), CycleWalk::kSegments);
    EXPECT_EQ(shares.back(), 1.0);
}

} // namespace
