// Reference values computed independently in Python: chi-square tails by their closed forms (even
// degrees of freedom: e^-h Σ_{j<k/2} h^j / j!, h = X/2; odd: erfc(√(X/2)) + 2φ(√X) Σ_{j=1}^{(k-1)/2}
// √X^(2j-1) / (1·3···(2j-1))) in 60-digit decimal arithmetic; counts from a plain transcription of the
// generator; the Las Vegas figures from p = (511/512)^10 in exact fractions.
#include "engine/Statistics.h"
#include "engine/CDapplixDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

struct TailCase {
    double chiSquare;
    int degreesOfFreedom;
    double upperTail;
};

TEST(Statistics, ChiSquareUpperTailMatchesTheClosedForms)
{
    const TailCase cases[] = {
        { 199, 199, 0.48666782597231906 },
        { 232.9, 199, 0.05005507627054372 },
        { 150, 199, 0.996077197317625 },
        { 250, 199, 0.00823011304472476 },
        { 300, 199, 4.776023145770774e-06 },
        { 500, 199, 7.371215460709145e-28 },
        { 1, 1, 0.31731050786291404 },
        { 3.84, 1, 0.05004352124870509 },
        { 10, 2, 0.006737946999085467 },
        { 18.307, 10, 0.050000589091398095 },
        { 0.5, 5, 0.9921232932326296 },
    };
    for (const TailCase& c : cases)
        EXPECT_NEAR(ChiSquareUpperTail(c.chiSquare, c.degreesOfFreedom), c.upperTail, c.upperTail * 1e-10)
            << c.chiSquare << " with " << c.degreesOfFreedom;
}

TEST(Statistics, NothingExceedsAChiSquareOfZero)
{
    EXPECT_EQ(ChiSquareUpperTail(0, 199), 1.0);
    EXPECT_EQ(RegularizedUpperGamma(99.5, 0), 1.0);
}

struct DistributionCase {
    std::uint64_t seed;
    double chiSquare;
    double pValue;
};

TEST(Statistics, DistributionOfWorkedSeeds)
{
    const DistributionCase cases[] = {
        { 0, 180.64, 0.820309557185744 },
        { 1000000000, 182.2, 0.797684598857488 },
        { 4294967295, 209.68, 0.2879681493562105 },
        { 123456789, 250.72, 0.007558737324955013 },
    };
    for (const DistributionCase& c : cases) {
        CDapplixDoc document;
        document.SetClock([&] { return c.seed; });
        document.OnTaskRandomTest();
        const DistributionStatistics statistics = DistributionStatisticsOf(document.BucketCounts());
        EXPECT_EQ(statistics.chiSquare, c.chiSquare) << c.seed;
        EXPECT_EQ(statistics.degreesOfFreedom, 199);
        EXPECT_NEAR(statistics.pValue, c.pValue, c.pValue * 1e-10) << c.seed;
        EXPECT_EQ(statistics.expectedPerBucket, 50);
    }
}

struct LasVegasCase {
    int total;
    double average;
    double z;
};

TEST(Statistics, LasVegasAgainstFairIndependentColourings)
{
    const LasVegasCase cases[] = {
        { 10219, 1.0219, 1.520408470774221 },
        { 10236, 1.0236, 2.7185283022100752 },
        { 10000, 1.0, -13.914194063605313 },
        { 10197, 1.0197, -0.030099546378061018 },
    };
    for (const LasVegasCase& c : cases) {
        const LasVegasStatistics statistics = LasVegasStatisticsOf(c.total);
        EXPECT_EQ(statistics.averageAttempts, c.average) << c.total;
        EXPECT_NEAR(statistics.expectedAttempts, 1.0197427079391395, 1e-15);
        EXPECT_NEAR(statistics.standardError, 0.0014188897933211581, 1e-17);
        EXPECT_NEAR(statistics.z, c.z, std::fabs(c.z) * 1e-11) << c.total;
    }
}

struct KolmogorovCase {
    std::uint64_t n;
    double d;
    double upperTail;
};

// From SciPy 1.10 (scipy.stats.kstwo.sf(d, n)): each way of computing the tail, the exact matrix for
// small n d, the Pelz-Good series for large n and the far tail.
TEST(Statistics, KolmogorovSmirnovUpperTailMatchesSciPy)
{
    const KolmogorovCase cases[] = {
        { 1, 0.6, 0.8 },
        { 10, 0.274, 0.3715203845434957 },
        { 50, 0.1, 0.6623112704658186 },
        { 200, 0.05, 0.6802625495871704 },
        { 1000, 0.03, 0.3226902143914636 },
        { 5000, 0.02, 0.03613941395325637 },
        { 100000, 0.004, 0.08130148920222469 },
        { 16777216, 0.0002, 0.5131787067770435 },
        { 16777216, 0.0004, 0.009317801120309284 },
        { 400, 0.12, 1.777190333723987e-05 },
    };
    for (const KolmogorovCase& c : cases)
        EXPECT_NEAR(KolmogorovSmirnovUpperTail(c.d, c.n), c.upperTail, c.upperTail * 1e-5) << c.n << " " << c.d;
    EXPECT_EQ(KolmogorovSmirnovUpperTail(0, 10), 1);
    EXPECT_EQ(KolmogorovSmirnovUpperTail(1, 10), 0);
    EXPECT_LT(KolmogorovSmirnovUpperTail(0.5, 1000), 1e-100);
}

} // namespace
