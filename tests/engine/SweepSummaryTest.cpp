#include "engine/SweepSummary.h"
#include "engine/Statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>

namespace {

// Counts whose chi-square is 2 k² / 50 · (number of pairs moved): k draws moved from one bucket to
// the next, in `pairs` pairs of buckets.
std::array<int, kBuckets> Counts(int k, int pairs)
{
    std::array<int, kBuckets> counts;
    counts.fill(50);
    for (int i = 0; i < pairs; ++i) {
        counts[2 * i] += k;
        counts[2 * i + 1] -= k;
    }
    return counts;
}

TEST(SweepSummary, DistributionOfAFewKnownChiSquares)
{
    SweepSummary summary;
    // Chi-squares 0 (p 1), 196 (p 0.54...), 250 (p 0.0082...) and 400 (p ~ 1e-15), as ChiSquareUpperTail gives.
    const std::array<int, kBuckets> counts[] = { Counts(0, 0), Counts(7, 100), Counts(25, 10), Counts(10, 100) };
    for (const auto& c : counts)
        summary.AddDistribution(c);
    ASSERT_EQ(summary.DistributionSeeds(), 4u);
    EXPECT_EQ(summary.LasVegasSeeds(), 0u);

    double p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = ChiSquareUpperTail(ChiSquareOf(counts[i]), 199);
    EXPECT_DOUBLE_EQ(ChiSquareOf(counts[2]), 250);
    // Sorted: p3 < p2 < p1 < p0 = 1. The empirical steps are 1/4 apart.
    const double d
        = std::max({ 0.25 - p[3], 0.5 - p[2], 0.75 - p[1], 1.0 - p[0], p[3], p[2] - 0.25, p[1] - 0.5, p[0] - 0.75 });
    const DistributionSummary s = summary.Distribution();
    EXPECT_EQ(s.seeds, 4u);
    EXPECT_DOUBLE_EQ(s.ksStatistic, d);
    EXPECT_DOUBLE_EQ(s.ksPValue, KolmogorovSmirnovUpperTail(d, 4));
    EXPECT_EQ(s.shareBelow1Percent, 0.5);
    EXPECT_EQ(s.shareBelow5Percent, 0.5);
    EXPECT_DOUBLE_EQ(s.meanChiSquare, (0 + ChiSquareOf(counts[1]) + 250 + ChiSquareOf(counts[3])) / 4);
    EXPECT_EQ(s.expectedChiSquare, 199);
}

TEST(SweepSummary, LasVegasOfKnownTotals)
{
    SweepSummary summary;
    summary.AddLasVegas(10219, 1, 3);
    summary.AddLasVegas(10236, 1, 4);
    summary.AddLasVegas(10197, 1, 2);
    // z of the three totals: 1.5204..., 2.7185... and -0.0300... (the worked cases of the single run).
    const double z[] = { 1.520408470774221, 2.7185283022100752, -0.030099546378061018 };
    const double mean = (z[0] + z[1] + z[2]) / 3;
    const double sd = std::sqrt(
        ((z[0] - mean) * (z[0] - mean) + (z[1] - mean) * (z[1] - mean) + (z[2] - mean) * (z[2] - mean)) / 3);
    const LasVegasSummary s = summary.LasVegas();
    EXPECT_EQ(s.seeds, 3u);
    EXPECT_NEAR(s.meanZ, mean, 1e-10);
    EXPECT_NEAR(s.standardDeviationZ, sd, 1e-10);
    EXPECT_DOUBLE_EQ(s.shareAbsZOver196, 1.0 / 3);
    EXPECT_EQ(s.fewestAttempts, 1);
    EXPECT_EQ(s.mostAttempts, 4);
}

// A bin's share is its seeds over all the seeds, as a reader works it out: 3 of 10 is 0.3, where
// adding 0.1 three times gives 0.30000000000000004. Ten totals in a row fill bins of four totals each.
TEST(SweepSummary, EachBinsShareIsOneDivision)
{
    constexpr int kSeeds = 10;
    SweepSummary summary;
    for (int i = 0; i < kSeeds; ++i) {
        summary.AddDistribution(Counts(i, 1));
        summary.AddLasVegas(10190 + i, 1, 2);
    }
    const auto expectOneDivision
        = [](double share) { EXPECT_EQ(share, std::round(share * kSeeds) / kSeeds) << std::setprecision(17) << share; };
    std::ranges::for_each(summary.Distribution().pValueShares, expectOneDivision);
    std::ranges::for_each(summary.LasVegas().zBins.shares, expectOneDivision);
}

// Threads each summarise part of a range; however it is split, the whole is the same to the bit.
TEST(SweepSummary, MergingPartsInAnyOrderGivesTheSameSummary)
{
    SweepSummary whole, first, second;
    for (int i = 0; i < 40; ++i) {
        const auto counts = Counts(i % 9, i % 13);
        const int total = 10150 + (i * 37) % 100;
        whole.AddDistribution(counts);
        whole.AddLasVegas(total, 1 + i % 2, 3 + i % 5);
        SweepSummary& part = i % 3 == 0 ? first : second;
        part.AddDistribution(counts);
        part.AddLasVegas(total, 1 + i % 2, 3 + i % 5);
    }
    SweepSummary merged;
    merged.Merge(second);
    merged.Merge(first);
    const DistributionSummary a = whole.Distribution(), b = merged.Distribution();
    EXPECT_EQ(a.seeds, b.seeds);
    EXPECT_EQ(a.ksStatistic, b.ksStatistic);
    EXPECT_EQ(a.ksPValue, b.ksPValue);
    EXPECT_EQ(a.meanChiSquare, b.meanChiSquare);
    const LasVegasSummary c = whole.LasVegas(), d = merged.LasVegas();
    EXPECT_EQ(c.meanZ, d.meanZ);
    EXPECT_EQ(c.standardDeviationZ, d.standardDeviationZ);
    EXPECT_EQ(c.fewestAttempts, d.fewestAttempts);
    EXPECT_EQ(c.mostAttempts, d.mostAttempts);
    EXPECT_EQ(d.fewestAttempts, 1);
    EXPECT_EQ(d.mostAttempts, 7);
}

// p-values 1 (chi-square 0), 0.82 (180.64) and about 0 (1000): the last bin, the one from 0.80 and
// the first.
TEST(SweepSummary, PValuesFallIntoBinsOfFivePercent)
{
    SweepSummary summary;
    summary.AddChiSquare(0, 1);
    summary.AddChiSquare(180.64, 2);
    summary.AddChiSquare(1000, 1);
    const std::array<double, kPValueBins> shares = summary.Distribution().pValueShares;
    for (int i = 0; i < kPValueBins; ++i)
        EXPECT_EQ(shares[static_cast<size_t>(i)], i == 0 || i == 19 ? 0.25 : i == 16 ? 0.5 : 0) << i;
}

// A bin holds four whole totals, its edges halfway between two; the bins lie about z = 0, and
// totals beyond them count in the end bins, where the normal law's tails count too.
TEST(SweepSummary, ZScoresFallIntoBinsOfFourTotals)
{
    SweepSummary summary;
    for (const int total : { 9000, 10199, 10203, 13000 })
        summary.AddLasVegas(total, 1, 4);
    const ZBins bins = summary.LasVegas().zBins;
    const double zPerAttempt = LasVegasStatisticsOf(1).z - LasVegasStatisticsOf(0).z;
    for (size_t i = 1; i < bins.edges.size(); ++i)
        EXPECT_NEAR(bins.edges[i] - bins.edges[i - 1], 4 * zPerAttempt, 1e-9) << i;
    const double below = (bins.edges.front() - LasVegasStatisticsOf(0).z) / zPerAttempt;
    EXPECT_NEAR(below - std::floor(below), 0.5, 1e-6);
    EXPECT_LT(std::fabs(bins.edges.front() + bins.edges.back()), 4 * zPerAttempt);

    EXPECT_EQ(bins.shares.front(), 0.25);
    EXPECT_EQ(bins.shares.back(), 0.25);
    const auto binOf = [&bins](int total) {
        return std::ranges::upper_bound(bins.edges, LasVegasStatisticsOf(total).z) - bins.edges.begin() - 1;
    };
    EXPECT_EQ(binOf(10203), binOf(10199) + 1);
    EXPECT_EQ(bins.shares[static_cast<size_t>(binOf(10199))], 0.25);
    EXPECT_EQ(bins.shares[static_cast<size_t>(binOf(10203))], 0.25);
    double normal = 0;
    for (const double share : bins.normalShares)
        normal += share;
    EXPECT_NEAR(normal, 1, 1e-12);
    EXPECT_NEAR(bins.normalShares.front(), 0.5 * std::erfc(-bins.edges[1] / std::sqrt(2.0)), 1e-15);
}

} // namespace
