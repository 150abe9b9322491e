#include "engine/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <vector>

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

// The Kolmogorov-Smirnov distribution is computed exactly when its matrix has at most this order.
constexpr int kMaxExactOrder = 151;

struct ScaledMatrix {
    int order;
    std::vector<double> entries;
    long exponent = 0; // the matrix is entries · 2^exponent

    double& operator()(int row, int column) { return entries[row * order + column]; }
    double operator()(int row, int column) const { return entries[row * order + column]; }
};

// Keeps the entries near 1 so that high powers neither overflow nor underflow.
void Rescale(ScaledMatrix& matrix)
{
    const double largest = std::ranges::max(matrix.entries, {}, [](double v) { return std::fabs(v); });
    int exponent = 0;
    std::frexp(largest, &exponent);
    for (double& entry : matrix.entries)
        entry = std::ldexp(entry, -exponent);
    matrix.exponent += exponent;
}

ScaledMatrix Multiply(const ScaledMatrix& a, const ScaledMatrix& b)
{
    const int m = a.order;
    ScaledMatrix product { m, std::vector<double>(size_t(m) * m), a.exponent + b.exponent };
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k) {
            const double aik = a(i, k);
            if (aik != 0.0)
                for (int j = 0; j < m; ++j)
                    product(i, j) += aik * b(k, j);
        }
    Rescale(product);
    return product;
}

ScaledMatrix Power(ScaledMatrix base, std::uint64_t n)
{
    ScaledMatrix result { base.order, std::vector<double>(base.entries.size()) };
    for (int i = 0; i < base.order; ++i)
        result(i, i) = 1.0;
    for (; n != 0; n >>= 1) {
        if (n & 1)
            result = Multiply(result, base);
        if (n > 1)
            base = Multiply(base, base);
    }
    return result;
}

// P(D_n < d) by Durbin's matrix: n!/n^n times the middle entry of H^n (Marsaglia, Tsang and Wang,
// "Evaluating Kolmogorov's distribution", Journal of Statistical Software 8(18), 2003).
double KolmogorovExactCdf(double d, std::uint64_t n, int k)
{
    const int m = 2 * k - 1;
    const double h = k - double(n) * d;
    ScaledMatrix H { m, std::vector<double>(size_t(m) * m) };
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            H(i, j) = i - j + 1 < 0 ? 0.0 : 1.0;
    for (int i = 0; i < m; ++i) {
        H(i, 0) -= std::pow(h, i + 1);
        H(m - 1, i) -= std::pow(h, m - i);
    }
    if (2 * h - 1 > 0)
        H(m - 1, 0) += std::pow(2 * h - 1, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j <= i + 1 && j < m; ++j)
            H(i, j) /= std::tgamma(i - j + 2);
    const ScaledMatrix Q = Power(H, n);
    const double middle = Q(k - 1, k - 1);
    if (middle <= 0.0)
        return 0.0;
    const double nd = double(n);
    return std::exp(std::log(middle) + Q.exponent * std::numbers::ln2 + std::lgamma(nd + 1) - nd * std::log(nd));
}

// P(D_n < d) ~ K0(z) + K1(z)/√n + K2(z)/n + K3(z)/n^(3/2), z = d √n, each term in the form of Pelz
// and Good (1976) that converges for small z (Simard and L'Ecuyer, "Computing the two-sided
// Kolmogorov-Smirnov distribution", Journal of Statistical Software 39(11), 2011).
double PelzGoodCdf(double d, double n)
{
    using std::numbers::pi;
    const double z = d * std::sqrt(n);
    const double z2 = z * z, z4 = z2 * z2, z6 = z4 * z2, z8 = z4 * z4;
    const double pi2 = pi * pi, pi4 = pi2 * pi2, pi6 = pi4 * pi2;
    const double logQ = -pi2 / 8 / z2;
    if (logQ < std::log(std::numeric_limits<double>::min()))
        return 0.0;
    const double q = std::exp(logQ);
    const int maxK = static_cast<int>(std::ceil(16 * z / pi));

    // Σ over odd m = 2k - 1 of c(m) q^(m²), by Horner's scheme in q^8k.
    double K[4] = {};
    for (int k = maxK; k >= 1; --k) {
        const double m2 = double(2 * k - 1) * (2 * k - 1), m4 = m2 * m2, m6 = m4 * m2;
        const double coefficients[4] = {
            1.0,
            -z2 + pi2 / 4 * m2,
            6 * z6 + 2 * z4 + (2 * z4 - 5 * z2) * pi2 / 4 * m2 + pi4 * (1 - 2 * z2) / 16 * m4,
            -30 * z6 - 90 * z8 + pi2 * (135 * z4 - 96 * z6) / 4 * m2 + pi4 * (-60 * z2 + 212 * z4) / 16 * m4
                + pi6 * (5 - 30 * z2) / 64 * m6,
        };
        const double step = std::pow(q, 8 * k);
        for (int i = 0; i < 4; ++i)
            K[i] = K[i] * step + coefficients[i];
    }
    const double root2Pi = std::sqrt(2 * pi);
    const double divisors[4] = { z, 6 * z4, 72 * z4 * z2 * z, 6480 * z8 * z2 };
    for (int i = 0; i < 4; ++i)
        K[i] *= q * root2Pi / divisors[i];

    // The terms over all k of K2 and K3 in e^(-π² k² / 2z²).
    const double r = std::exp(-pi2 / 2 / z2);
    double sum2 = 0, sum3 = 0;
    for (int k = maxK; k >= 1; --k) {
        const double k2 = double(k) * k;
        const double term = k2 * std::pow(r, k2);
        sum2 += term;
        sum3 += (3 * z2 - pi2 * k2) * term;
    }
    K[2] += sum2 * pi2 * root2Pi / (-36 * z2 * z);
    K[3] += sum3 * pi2 * root2Pi / (216 * z6);
    return K[0] + K[1] / std::sqrt(n) + K[2] / n + K[3] / (n * std::sqrt(n));
}

} // namespace

double KolmogorovSmirnovUpperTail(double d, ValueCount n)
{
    if (n == 0 || d <= 0.0)
        return 1.0;
    if (d >= 1.0)
        return 0.0;
    const double nd = double(n);
    const double s = d * d * nd;
    // Far in the tail, where 1 - P(D_n < d) has no digits left (Marsaglia, Tsang and Wang).
    if (s > 18)
        return 2 * std::exp(-(2.000071 + 0.331 / std::sqrt(nd) + 1.409 / nd) * s);
    const double k = std::floor(nd * d) + 1;
    // The exact method raises its matrix to the power n, counted in 64 bits.
    const bool exact = 2 * k - 1 <= kMaxExactOrder && n <= std::numeric_limits<std::uint64_t>::max();
    const double cdf
        = exact ? KolmogorovExactCdf(d, static_cast<std::uint64_t>(n), static_cast<int>(k)) : PelzGoodCdf(d, nd);
    return std::clamp(1.0 - cdf, 0.0, 1.0);
}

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

namespace {
constexpr int kExpectedPerBucket = kDistributionDraws / kBuckets;
}

double ChiSquareOf(std::span<const int, kBuckets> counts)
{
    // Summed in integers, so the only rounding is the one division.
    return ChiSquareOfSquaredDeviations(std::transform_reduce(counts.begin(), counts.end(), 0LL, std::plus<>(),
        [](int count) { return static_cast<long long>(count - kExpectedPerBucket) * (count - kExpectedPerBucket); }));
}

double ChiSquareOfSquaredDeviations(long long squares)
{
    return static_cast<double>(squares) / kExpectedPerBucket;
}

DistributionStatistics DistributionStatisticsOf(std::span<const int, kBuckets> counts)
{
    const double chiSquare = ChiSquareOf(counts);
    const int degreesOfFreedom = kBuckets - 1;
    return { chiSquare, degreesOfFreedom, ChiSquareUpperTail(chiSquare, degreesOfFreedom),
        double(kDistributionDraws / kBuckets) };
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
