#pragma once
// What a sweep over many seeds shows as a whole. Each seed's result is kept as a count per distinct
// value (a run has only so many chi-squares and attempt totals), so the summary is exact, small, and
// the same whatever order the seeds were added in, and on however many threads.
#include "engine/Demonstrations.h"
#include "engine/Statistics.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>

inline constexpr int kPValueBins = 20; // of 0.05 each, from 0 to 1; a fair generator puts 0.05 in each
inline constexpr int kZBins = 28;
inline constexpr int kTotalsPerZBin = 4; // a seed's z moves in steps of one attempt; a bin holds four

// The seeds' z-scores in bins, beside what standard normal values would put there. The first and
// last bins also hold what lies beyond them, on both sides.
struct ZBins {
    std::array<double, kZBins + 1> edges; // bin i from edges[i] to edges[i + 1]
    std::array<double, kZBins> shares;
    std::array<double, kZBins> normalShares;
};

struct DistributionSummary {
    ValueCount seeds;
    double ksStatistic; // the p-values' largest distance from the uniform law on [0, 1]
    double ksPValue;
    double shareBelow1Percent; // of p-values below 0.01
    double shareBelow5Percent;
    double meanChiSquare;
    double expectedChiSquare;                     // the degrees of freedom
    std::array<double, kPValueBins> pValueShares; // of p-values from 0.05 i up to 0.05 (i + 1); 1 in the last
};

struct LasVegasSummary {
    ValueCount seeds;
    double meanZ;
    double standardDeviationZ; // of the seeds themselves: n in the denominator
    double shareAbsZOver196;   // of |z| > 1.96
    int fewestAttempts;        // over every colouring of every seed
    int mostAttempts;
    ZBins zBins;
};

class SweepSummary {
public:
    void AddDistribution(std::span<const int, kBuckets> counts);
    // `seeds` seeds at once whose counts have this chi-square.
    void AddChiSquare(double chiSquare, std::uint64_t seeds);
    // `seeds` seeds with the same attempt total, whose colourings took from `fewest` to `most` attempts.
    void AddLasVegas(int totalAttempts, int fewest, int most, std::uint64_t seeds = 1);
    // Takes in the summary of one seed alone: all of it, or nothing where memory runs out.
    void AddSeed(const SweepSummary& seed);
    // Takes in the seeds another summary has seen.
    void Merge(const SweepSummary& other);

    ValueCount DistributionSeeds() const { return m_distributionSeeds; }
    ValueCount LasVegasSeeds() const { return m_lasVegasSeeds; }
    // Only for a summary with at least one seed of that demonstration.
    DistributionSummary Distribution() const;
    LasVegasSummary LasVegas() const;

private:
    std::map<double, std::uint64_t> m_chiSquares; // each chi-square seen, and how many seeds gave it
    std::map<int, std::uint64_t> m_totalAttempts;
    ValueCount m_distributionSeeds = 0;
    ValueCount m_lasVegasSeeds = 0;
    int m_fewest = 0;
    int m_most = 0;
};
