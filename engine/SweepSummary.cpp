/*
 * Collects seeds' results as seed counts in two sorted maps, one keyed by chi-square and one by
 * attempt total, and turns them into statistics only when asked. The adding methods and Merge just
 * raise counts and seed totals. Distribution and LasVegas then walk their map, weight each value
 * by its seeds and divide by the seed total, so with no seeds they would divide zero by zero.
 */
#include "engine/SweepSummary.h"

#include "engine/Statistics.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A z-score beyond this, either way, is what a two-sided test at 5 % calls significant.
constexpr double kSignificantZ = 1.96;
constexpr double kOnePercent = 0.01;
constexpr double kFivePercent = 0.05;

// Using erfc keeps small lower tails accurate, where 1 minus a value near 1 would lose its digits.
double StandardNormalBelow(double z)
{
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// The bins lie evenly about the expected total, their edges halfway between two totals.
ZBins EmptyZBins()
{
    // z is linear in the total, so its values at totals 0 and 1 fix the whole line.
    const double zAtZero = LasVegasStatisticsOf(0).z;
    const double zPerAttempt = LasVegasStatisticsOf(1).z - zAtZero;
    const double centre = -zAtZero / zPerAttempt; // the total of z = 0
    // The bins span 28 · 4 = 112 totals, 56 on either side of the centre. With a centre of 510.3,
    // the first total is 454 and bin 0 runs from 453.5 to 457.5, in units of attempts.
    const long firstTotal = std::lround(centre - kZBins * kTotalsPerZBin / 2.0);
    ZBins bins {};
    for (int i = 0; i <= kZBins; ++i)
        bins.edges[static_cast<size_t>(i)] = zAtZero + (double(firstTotal + i * kTotalsPerZBin) - 0.5) * zPerAttempt;
    for (int i = 0; i < kZBins; ++i) {
        // The outer bins take in the normal tails, so the shares add up to 1.
        const double below = i == 0 ? 0 : StandardNormalBelow(bins.edges[static_cast<size_t>(i)]);
        const double upTo = i == kZBins - 1 ? 1 : StandardNormalBelow(bins.edges[static_cast<size_t>(i + 1)]);
        bins.normalShares[static_cast<size_t>(i)] = upTo - below;
    }
    return bins;
}

// Searches the inner edges alone, so the result stays within 0 to kZBins - 1 however extreme z is.
// A z equal to an inner edge goes to the bin above it.
size_t ZBinOf(const ZBins& bins, double z)
{
    const auto above = std::ranges::upper_bound(bins.edges.begin() + 1, bins.edges.end() - 1, z);
    return static_cast<size_t>(above - (bins.edges.begin() + 1));
}

} // namespace

void SweepSummary::AddDistribution(std::span<const int, kBuckets> counts)
{
    AddChiSquare(ChiSquareOf(counts), 1);
}

// Equal sums of squared deviations give the same double, as they are divided just once, so such
// seeds share one key.
void SweepSummary::AddChiSquare(double chiSquare, std::uint64_t seeds)
{
    m_chiSquares[chiSquare] += seeds;
    m_distributionSeeds += seeds;
}

void SweepSummary::AddLasVegas(int totalAttempts, int fewest, int most, std::uint64_t seeds)
{
    // The seed count must still be the old one here: the initial 0 in m_fewest would otherwise win
    // every minimum.
    m_fewest = m_lasVegasSeeds == 0 ? fewest : std::min(m_fewest, fewest);
    m_most = m_lasVegasSeeds == 0 ? most : std::max(m_most, most);
    m_totalAttempts[totalAttempts] += seeds;
    m_lasVegasSeeds += seeds;
}

void SweepSummary::AddSeed(const SweepSummary& seed)
{
    // Each count's entry is made first, as making one may run out of memory; adding to it cannot.
    // A seed has one value of each kind at most.
    const auto [chiSquare, newChiSquare] = seed.m_chiSquares.empty()
        ? std::pair(m_chiSquares.end(), false)
        : m_chiSquares.try_emplace(seed.m_chiSquares.begin()->first);
    try {
        if (!seed.m_totalAttempts.empty())
            m_totalAttempts.try_emplace(seed.m_totalAttempts.begin()->first);
    } catch (const std::bad_alloc&) {
        // Undoes only an entry made by this call; one that was already there holds earlier seeds.
        if (newChiSquare)
            m_chiSquares.erase(chiSquare);
        throw;
    }
    // Both keys now exist, so Merge finds them and allocates nothing.
    Merge(seed);
}

void SweepSummary::Merge(const SweepSummary& other)
{
    for (const auto& [chiSquare, seeds] : other.m_chiSquares)
        m_chiSquares[chiSquare] += seeds;
    m_distributionSeeds += other.m_distributionSeeds;
    // A summary without such seeds still has 0 as its fewest, which must not enter the minimum.
    if (other.m_lasVegasSeeds != 0) {
        m_fewest = m_lasVegasSeeds == 0 ? other.m_fewest : std::min(m_fewest, other.m_fewest);
        m_most = m_lasVegasSeeds == 0 ? other.m_most : std::max(m_most, other.m_most);
    }
    for (const auto& [total, seeds] : other.m_totalAttempts)
        m_totalAttempts[total] += seeds;
    m_lasVegasSeeds += other.m_lasVegasSeeds;
}

DistributionSummary SweepSummary::Distribution() const
{
    const int degreesOfFreedom = kBuckets - 1;
    const double n = double(m_distributionSeeds);
    // The empirical distribution of the p-values steps up at each one; the largest chi-square has the
    // smallest p-value, so the map read backwards gives them in ascending order.
    double below = 0; // seeds with a smaller p-value
    double dPlus = 0, dMinus = 0, below1Percent = 0, below5Percent = 0, chiSquareSum = 0;
    std::array<double, kPValueBins> bins {};
    for (auto it = m_chiSquares.rbegin(); it != m_chiSquares.rend(); ++it) {
        const auto& [chiSquare, seeds] = *it;
        const double p = ChiSquareUpperTail(chiSquare, degreesOfFreedom);
        // The gap is measured on both sides of the step, before and after `below` grows. For
        // p-values 0.3 and 0.6, dMinus is 0.3 and dPlus is 1 - 0.6 = 0.4, so the distance is 0.4.
        dMinus = std::max(dMinus, p - below / n);
        below += double(seeds);
        dPlus = std::max(dPlus, below / n - p);
        below1Percent += p < kOnePercent ? double(seeds) : 0;
        below5Percent += p < kFivePercent ? double(seeds) : 0;
        chiSquareSum += chiSquare * double(seeds);
        // A p of 0.37 falls in bin 7; a p of exactly 1 would give index 20 and is put in bin 19.
        bins[std::min(static_cast<size_t>(p * kPValueBins), bins.size() - 1)] += double(seeds);
    }
    for (double& bin : bins)
        bin /= n;
    const double d = std::max(dPlus, dMinus);
    return { m_distributionSeeds, d, KolmogorovSmirnovUpperTail(d, m_distributionSeeds), below1Percent / n,
        below5Percent / n, chiSquareSum / n, double(degreesOfFreedom), bins };
}

LasVegasSummary SweepSummary::LasVegas() const
{
    const double n = double(m_lasVegasSeeds);
    double zSum = 0, beyond = 0;
    ZBins bins = EmptyZBins();
    for (const auto& [total, seeds] : m_totalAttempts) {
        const double z = LasVegasStatisticsOf(total).z;
        zSum += z * double(seeds);
        beyond += std::fabs(z) > kSignificantZ ? double(seeds) : 0;
        bins.shares[ZBinOf(bins, z)] += double(seeds);
    }
    for (double& share : bins.shares)
        share /= n;
    const double meanZ = zSum / n;
    double squares = 0;
    // A second pass, because the deviations need the finished mean.
    for (const auto& [total, seeds] : m_totalAttempts) {
        const double deviation = LasVegasStatisticsOf(total).z - meanZ;
        squares += deviation * deviation * double(seeds);
    }
    return { m_lasVegasSeeds, meanZ, std::sqrt(squares / n), beyond / n, m_fewest, m_most, bins };
}
