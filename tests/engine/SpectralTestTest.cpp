#include "engine/SpectralTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr Unsigned128 kTwo31 = Unsigned128 { 1 } << 31;
constexpr Unsigned128 kTwo32 = Unsigned128 { 1 } << 32;
constexpr Unsigned128 kTwo64 = Unsigned128 { 1 } << 64;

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

std::int64_t L1Norm(const std::vector<std::int64_t>& u)
{
    return std::accumulate(u.begin(), u.end(), std::int64_t { 0 },
        [](std::int64_t sum, std::int64_t entry) { return sum + std::abs(entry); });
}

// Every dual vector u with |u|_1 <= bound, one of each pair u, -u, found by trying every u_2 .. u_t
// of an L1 norm up to the bound and taking u_1 = -(a u_2 + a^2 u_3 + ...) mod m, nearest 0.
std::vector<std::vector<std::int64_t>> DualVectorsUpTo(const Lcg& lcg, int t, std::int64_t bound)
{
    const auto m = static_cast<__int128>(lcg.modulus);
    std::vector<__int128> powers { 1 };
    while (powers.size() < static_cast<std::size_t>(t))
        powers.push_back(powers.back() * lcg.multiplier % m);
    std::vector<std::vector<std::int64_t>> found;
    std::vector<std::int64_t> u(static_cast<std::size_t>(t));
    const auto choose = [&](auto& self, std::size_t i, std::int64_t left, __int128 sum) -> void {
        if (i == u.size()) {
            auto first = static_cast<std::int64_t>(((-sum) % m + m) % m);
            if (first > m / 2)
                first -= static_cast<std::int64_t>(m);
            u[0] = first;
            const auto last = std::ranges::find_if(u.rbegin(), u.rend(), [](std::int64_t e) { return e != 0; });
            if (last != u.rend() && *last > 0 && std::abs(first) <= left)
                found.push_back(u);
            return;
        }
        for (std::int64_t entry = -left; entry <= left; ++entry) {
            u[i] = entry;
            self(self, i + 1, left - std::abs(entry), sum + powers[i] * entry);
        }
    };
    choose(choose, 1, bound, 0);
    return found;
}

// Every state's tuple (x, f(x), ..., f^(t-1)(x)), t <= 8: for a generator of full period, the
// windows of its period (read in order, which is quick); for any other, from f's table.
class EveryTuple {
public:
    explicit EveryTuple(const Lcg& lcg) : m_next(static_cast<std::size_t>(lcg.modulus))
    {
        for (std::uint32_t x = 0; x < m_next.size(); ++x)
            m_next[x] = static_cast<std::uint32_t>(lcg.Next(x));
        m_period = { 0 };
        for (std::uint32_t x = m_next[0]; x != 0 && m_period.size() <= m_next.size(); x = m_next[x])
            m_period.push_back(x);
        if (m_period.size() != m_next.size())
            m_period.clear();
        for (std::size_t i = 0; i < 8 && !m_period.empty(); ++i)
            m_period.push_back(m_period[i]);
    }

    std::size_t States() const { return m_next.size(); }

    template <typename Visit>
    void ForEach(std::size_t t, Visit visit) const
    {
        std::array<std::uint32_t, 8> tuple {};
        for (std::uint32_t n = 0; n < m_next.size(); ++n) {
            if (m_period.empty())
                for (std::uint32_t i = 0, y = n; i < t; ++i, y = m_next[y])
                    tuple[i] = y;
            else
                std::copy_n(m_period.begin() + n, t, tuple.begin());
            visit(tuple);
        }
    }

private:
    std::vector<std::uint32_t> m_next;
    std::vector<std::uint32_t> m_period;
};

// How many of the hyperplanes u . y = r + j m hold the tuple of some state, over all m states.
std::size_t PlanesOverEveryState(const EveryTuple& tuples, const std::vector<std::int64_t>& u)
{
    const auto m = static_cast<std::int64_t>(tuples.States());
    std::int64_t lowest = 0;
    for (const std::int64_t entry : u)
        lowest += std::min<std::int64_t>(entry, 0) * (m - 1);
    std::vector<bool> held(static_cast<std::size_t>(L1Norm(u)) + 1);
    tuples.ForEach(u.size(), [&](const std::array<std::uint32_t, 8>& tuple) {
        std::int64_t value = 0;
        for (std::size_t i = 0; i < u.size(); ++i)
            value += u[i] * tuple[i];
        held[static_cast<std::size_t>((value - lowest) / m)] = true;
    });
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

// RANDU is worst in three dimensions, where its triples lie in 15 planes 1/sqrt(118) of the range apart.
TEST(SpectralTest, VerdictNamesTheWorstDimensionAndItsPlanes)
{
    const std::string verdict = SpectralVerdict(SpectralTest({ 65539, 0, kTwo31 }, 5));
    EXPECT_NE(verdict.find("3 维"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("三元组只落在 15 个平行平面上"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("1/11"), std::string::npos) << verdict;
    EXPECT_EQ(verdict.find('\n'), std::string::npos) << verdict;
    // The program's own generator is worst in two dimensions, on lines.
    const std::string own = SpectralVerdict(SpectralTest(ProgramLcg(), 8));
    EXPECT_NE(own.find("2 维"), std::string::npos) << own;
    EXPECT_NE(own.find("数对只落在 2881 条平行直线上"), std::string::npos) << own;
}

// Generators whose tuples all lie in one hyperplane, whose dual lattices hold a great many short
// vectors: x' = x (y_t = y_t-1), x' = c (y_t = c), and on two states x' = x + 1 (y_t + y_t-1 = 1),
// each from t = 2 to 8.
TEST(SpectralTest, DegenerateGeneratorsHaveOneHyperplane)
{
    const struct {
        const char* name;
        Lcg lcg;
        std::uint64_t nuSquared;
    } cases[] = {
        { "identity, 2^64", { 1, 0, kTwo64 }, 2 },
        { "constant, 2^64", { 0, 5, kTwo64 }, 1 },
        { "x + 1 on two states", { 1, 1, 2 }, 2 },
    };
    for (const auto& c : cases)
        for (const SpectralDimension& figure : SpectralTest(c.lcg, 8)) {
            EXPECT_EQ(figure.planes, 1u) << c.name << ", t = " << figure.t;
            EXPECT_EQ(static_cast<std::uint64_t>(figure.nuSquared), c.nuSquared) << c.name << ", t = " << figure.t;
        }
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

struct Counted {
    const char* name;
    Lcg lcg;
    int lastDimension;
    friend void PrintTo(const Counted& c, std::ostream* out) { *out << c.name; }
};

class SpectralCounted : public testing::TestWithParam<Counted> {};

// Over every dual vector of an L1 norm up to the reported count and 4t more (twice the reach of the
// program's own search), the fewest hyperplanes that hold the tuples, counted over all m states,
// and the shortest vector.
TEST_P(SpectralCounted, PlanesAndNuAsCountedOverEveryState)
{
    const Lcg& lcg = GetParam().lcg;
    const EveryTuple next(lcg);
    const auto squared = [](const std::vector<std::int64_t>& u) {
        return std::inner_product(u.begin(), u.end(), u.begin(), std::int64_t { 0 });
    };
    for (const SpectralDimension& figure : SpectralTest(lcg, GetParam().lastDimension)) {
        SCOPED_TRACE("t = " + std::to_string(figure.t));
        ASSERT_TRUE(IsDual(lcg, figure.vector));
        std::size_t fewest = PlanesOverEveryState(next, figure.vector);
        std::int64_t shortest = squared(figure.vector);
        for (const auto& u : DualVectorsUpTo(lcg, figure.t, static_cast<std::int64_t>(figure.planes) + 4 * figure.t)) {
            fewest = std::min(fewest, PlanesOverEveryState(next, u));
            shortest = std::min(shortest, squared(u));
        }
        EXPECT_EQ(figure.planes, fewest);
        EXPECT_EQ(static_cast<std::int64_t>(figure.nuSquared), shortest);
    }
}

INSTANTIATE_TEST_SUITE_P(Generators, SpectralCounted,
    testing::Values(
        // The program's own generator, whose period is every state.
        Counted { "program", ProgramLcg(), 4 },
        // Small ones of full period and not: RANDU's multiplier with c = 0, a multiplier with a
        // factor in common with m, a prime modulus, a = 1 (one line), a = 0 (one value).
        Counted { "small_full_period", { 1103515245 % 4096, 12345 % 4096, 4096 }, 6 },
        Counted { "small_randu_like", { 65539 % 4096, 0, 4096 }, 6 },
        Counted { "small_common_factor", { 6, 5, 1000 }, 5 }, Counted { "small_prime", { 16807 % 4093, 0, 4093 }, 5 },
        Counted { "multiplier_one", { 1, 7, 100 }, 3 }, Counted { "multiplier_zero", { 0, 3, 10 }, 3 }),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
