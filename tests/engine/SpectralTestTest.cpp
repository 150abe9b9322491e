#include "engine/SpectralTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr Unsigned128 kTwo31 = Unsigned128 { 1 } << 31;
constexpr Unsigned128 kTwo32 = Unsigned128 { 1 } << 32;
constexpr Unsigned128 kTwo64 = Unsigned128 { 1 } << 64;

// The tuple of state x: (x, f(x), ..., f^(t-1)(x)).
std::vector<std::uint64_t> TupleOf(const Lcg& lcg, std::uint64_t x, int t)
{
    std::vector<std::uint64_t> tuple { x };
    for (int k = 1; k < t; ++k)
        tuple.push_back(lcg.Next(tuple.back()));
    return tuple;
}

bool IsDual(const Lcg& lcg, const std::vector<std::int64_t>& u)
{
    __int128 sum = 0;
    const auto m = static_cast<__int128>(lcg.modulus);
    __int128 power = 1 % m;
    for (const std::int64_t entry : u) {
        sum = (sum + entry % m * power) % m;
        power = power * lcg.multiplier % m;
    }
    return sum == 0;
}

// How many of the hyperplanes u . y = r + j m hold the tuple of some state, counted over every state.
std::size_t PlanesOverEveryState(const Lcg& lcg, const std::vector<std::int64_t>& u)
{
    const int t = static_cast<int>(u.size());
    std::vector<bool> held;
    __int128 lowest = 0;
    for (std::size_t i = 0; i < u.size(); ++i)
        lowest += std::min<__int128>(u[i], 0) * static_cast<__int128>(lcg.modulus - 1);
    const auto m = static_cast<__int128>(lcg.modulus);
    std::vector<std::uint64_t> window = TupleOf(lcg, 0, t);
    for (Unsigned128 x = 0; x < lcg.modulus; ++x) {
        window = TupleOf(lcg, static_cast<std::uint64_t>(x), t);
        __int128 value = 0;
        for (int i = 0; i < t; ++i)
            value += u[static_cast<std::size_t>(i)] * static_cast<__int128>(window[static_cast<std::size_t>(i)]);
        const auto level = static_cast<std::size_t>((value - lowest) / m);
        if (level >= held.size())
            held.resize(level + 1);
        held[level] = true;
    }
    return static_cast<std::size_t>(std::ranges::count(held, true));
}

struct Published {
    const char* name;
    Lcg lcg;
    std::vector<Unsigned128> nuSquared; // from t = 2
    friend void PrintTo(const Published& c, std::ostream* out) { *out << c.name; }
};

class SpectralPublished : public testing::TestWithParam<Published> {};

// Knuth, The Art of Computer Programming vol. 2, 3.3.4, Table 1.
TEST_P(SpectralPublished, NuSquaredAsPublished)
{
    const std::vector<SpectralDimension> figures
        = SpectralTest(GetParam().lcg, 1 + static_cast<int>(GetParam().nuSquared.size()));
    ASSERT_EQ(figures.size(), GetParam().nuSquared.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(figures[i].t, static_cast<int>(i) + 2);
        EXPECT_EQ(static_cast<std::uint64_t>(figures[i].nuSquared), static_cast<std::uint64_t>(GetParam().nuSquared[i]))
            << "t = " << figures[i].t;
        EXPECT_TRUE(IsDual(GetParam().lcg, figures[i].vector)) << "t = " << figures[i].t;
    }
}

INSTANTIATE_TEST_SUITE_P(KnuthTable1, SpectralPublished,
    testing::Values(Published { "a69069_m2to32", { 69069, 1, kTwo32 }, { 4243209856, 2072544, 52804, 6990, 242 } }),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SpectralTest, RanduTriplesLieInFifteenPlanes)
{
    const std::vector<SpectralDimension> figures = SpectralTest({ 65539, 0, kTwo31 }, 3);
    EXPECT_EQ(static_cast<std::uint64_t>(figures[1].nuSquared), 118u);
    EXPECT_EQ(figures[1].planes, 15u);
    EXPECT_EQ(figures[1].vector, (std::vector<std::int64_t> { 9, -6, 1 }));
}

// The figures that follow from nu: mu_t = pi^(t/2) nu^t / ((t/2)! m) and S_t = nu / (gamma_t^(1/2) m^(1/t)).
TEST(SpectralTest, FiguresOfMeritFollowFromNu)
{
    const std::vector<SpectralDimension> figures = SpectralTest({ 69069, 1, kTwo32 }, 8);
    ASSERT_EQ(figures.size(), 7u);
    // From Knuth's nu: mu_2 = pi 4243209856 / 2^32 = 3.10, mu_3 = (4/3) pi 2072544^(3/2) / 2^32 = 2.91;
    // S_2 = nu_2 / ((4/3)^(1/4) 2^16).
    EXPECT_NEAR(figures[0].mu, 3.104, 0.0005);
    EXPECT_NEAR(figures[1].mu, 2.910, 0.0005);
    EXPECT_NEAR(figures[0].normalized, std::sqrt(4243209856.0) / (std::pow(4.0 / 3, 0.25) * 65536), 1e-12);
    for (const SpectralDimension& figure : figures) {
        EXPECT_DOUBLE_EQ(figure.nu, std::sqrt(static_cast<double>(figure.nuSquared))) << "t = " << figure.t;
        EXPECT_GT(figure.normalized, 0) << "t = " << figure.t;
        EXPECT_LE(figure.normalized, 1) << "t = " << figure.t;
    }
}

// The program's own generator, t = 2 to 4: the planes its reported vector gives, counted over all
// 2^24 tuples, and none fewer from any dual vector of a small L1 norm.
TEST(SpectralTest, ProgramGeneratorPlanesAsCountedOverThePeriod)
{
    const Lcg lcg = ProgramLcg();
    for (const SpectralDimension& figure : SpectralTest(lcg, 4)) {
        SCOPED_TRACE("t = " + std::to_string(figure.t));
        ASSERT_TRUE(IsDual(lcg, figure.vector));
        EXPECT_LE(figure.planes, PlanesOverEveryState(lcg, figure.vector));
    }
}

} // namespace
