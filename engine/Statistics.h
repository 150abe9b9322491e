#pragma once
// What the two pictures say, as numbers: how well the distribution fits equal buckets, and how the
// Las Vegas attempts compare with what fair, independent colourings need.
#include "engine/Demonstrations.h"

#include <span>

// The regularized upper incomplete gamma function Q(a, x) = Γ(a, x) / Γ(a), for a > 0 and x >= 0.
double RegularizedUpperGamma(double a, double x);

// The chance that a chi-square variable with `degreesOfFreedom` exceeds `chiSquare`.
double ChiSquareUpperTail(double chiSquare, int degreesOfFreedom);

struct DistributionStatistics {
    double chiSquare;
    int degreesOfFreedom;
    double pValue;
    double expectedPerBucket;
};

// Pearson's test of the counts against the same expected count in every bucket.
DistributionStatistics DistributionStatisticsOf(std::span<const int, kBuckets> counts);

struct LasVegasStatistics {
    double averageAttempts;
    double expectedAttempts; // 1 / p, p the chance that all ten rows of a fair colouring show both colours
    double standardError;    // of the mean of kColourings geometric trials
    double z;
};

LasVegasStatistics LasVegasStatisticsOf(int totalAttempts);
