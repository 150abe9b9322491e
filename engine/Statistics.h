#pragma once
// What the two pictures say, as numbers: how well the distribution fits equal buckets, and how the
// Las Vegas attempts compare with what fair, independent colourings need.
#include "engine/Demonstrations.h"

#include <cstdint>
#include <span>

// A number of values, up to 2^64 (every seed a range may hold), one more than 64 bits count.
using ValueCount = unsigned __int128;

// The regularized upper incomplete gamma function Q(a, x) = Γ(a, x) / Γ(a), for a > 0 and x >= 0.
double RegularizedUpperGamma(double a, double x);

// The chance that a chi-square variable with `degreesOfFreedom` exceeds `chiSquare`.
double ChiSquareUpperTail(double chiSquare, int degreesOfFreedom);

// The chance that the largest distance between the empirical distribution of n independent values
// and their continuous law is at least d: the one-sample Kolmogorov-Smirnov test's p-value. Exact
// where that is cheap (Marsaglia, Tsang and Wang 2003), else the Pelz-Good series (Simard and
// L'Ecuyer 2011), and the tail formula of Marsaglia, Tsang and Wang for large n d^2.
double KolmogorovSmirnovUpperTail(double d, ValueCount n);

struct DistributionStatistics {
    double chiSquare;
    int degreesOfFreedom;
    double pValue;
    double expectedPerBucket;
};

// Pearson's chi-square of the counts against the same expected count in every bucket.
double ChiSquareOf(std::span<const int, kBuckets> counts);
// The same from the sum over the buckets of (count - expected count)².
double ChiSquareOfSquaredDeviations(long long squares);

// Pearson's test of the counts against the same expected count in every bucket.
DistributionStatistics DistributionStatisticsOf(std::span<const int, kBuckets> counts);

struct LasVegasStatistics {
    double averageAttempts;
    double expectedAttempts; // 1 / p, p the chance that all ten rows of a fair colouring show both colours
    double standardError;    // of the mean of kColourings geometric trials
    double z;
};

LasVegasStatistics LasVegasStatisticsOf(int totalAttempts);
