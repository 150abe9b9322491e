#include "engine/Statistics.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr int kMaxTerms = 10000;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// P(a, x) = e^-x x^a / Γ(a) · Σ x^n / (a (a+1) ... (a+n)), which converges fast for x < a + 1.
double LowerGammaSeries(double a, double x, double prefactor)
{
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < kMaxTerms && term > sum * kEpsilon; ++n) {
        term *= x / (a + n);
        sum += term;
    }
    return sum * prefactor;
}

// Q(a, x) = e^-x x^a / Γ(a) · 1 / (x + 1 - a - 1 (1 - a) / (x + 3 - a - 2 (2 - a) / (x + 5 - a - ...))),
// evaluated by the modified Lentz method; converges fast for x >= a + 1.
double UpperGammaContinuedFraction(double a, double x, double prefactor)
{
    constexpr double tiny = std::numeric_limits<double>::min() / kEpsilon;
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double fraction = d;
    for (int i = 1; i < kMaxTerms; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        fraction *= delta;
        if (std::fabs(delta - 1.0) < kEpsilon)
            break;
    }
    return fraction * prefactor;
}

} // namespace

double RegularizedUpperGamma(double a, double x)
{
    if (x <= 0.0)
        return 1.0;
    const double prefactor = std::exp(a * std::log(x) - x - std::lgamma(a));
    if (x < a + 1.0)
        return 1.0 - LowerGammaSeries(a, x, prefactor);
    return UpperGammaContinuedFraction(a, x, prefactor);
}

double ChiSquareUpperTail(double chiSquare, int degreesOfFreedom)
{
    return RegularizedUpperGamma(degreesOfFreedom / 2.0, chiSquare / 2.0);
}

DistributionStatistics DistributionStatisticsOf(std::span<const int, kBuckets> counts)
{
    constexpr int expected = kDistributionDraws / kBuckets;
    // Summed in integers, so the only rounding is the one division.
    const long long squares = std::transform_reduce(counts.begin(), counts.end(), 0LL, std::plus<>(),
        [](int count) { return static_cast<long long>(count - expected) * (count - expected); });
    const double chiSquare = static_cast<double>(squares) / expected;
    const int degreesOfFreedom = kBuckets - 1;
    return { chiSquare, degreesOfFreedom, ChiSquareUpperTail(chiSquare, degreesOfFreedom), expected };
}

LasVegasStatistics LasVegasStatisticsOf(int totalAttempts)
{
    const double rowPasses = 1.0 - std::ldexp(1.0, -9); // 1 - 2/2^10: not all ten cells alike
    const double p = std::pow(rowPasses, 10);
    const double average = static_cast<double>(totalAttempts) / kColourings;
    const double expected = 1.0 / p;
    const double standardError = std::sqrt((1.0 - p) / (p * p) / kColourings);
    return { average, expected, standardError, (average - expected) / standardError };
}
