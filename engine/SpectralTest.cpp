#include "engine/SpectralTest.h"

#include "engine/LatticeReduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <numbers>
#include <numeric>
#include <sstream>

namespace {

// gamma_t^t, the Hermite constants' powers that are known exactly for t <= 8.
constexpr std::array<double, 9> kHermitePowers = { 0, 1, 4.0 / 3, 2, 4, 8, 64.0 / 3, 64, 256 };

// The tuples (f^l1(x), ..., f^lk(x)) of every state x, 0 <= x < m, at the lags l1 < ... < lk: the
// points inside the box [0, m)^k of the lattice the generators span, shifted by the offset. The
// first entry runs through the states f^l1 reaches, the class C + g Z with g = gcd(a^l1, m).
struct Tuples {
    mpz_class m;
    BigVector offset;
    BigRows generators;
};

Tuples TuplesAt(const Lcg& lcg, const std::vector<int>& lags)
{
    std::vector<std::uint64_t> powers { static_cast<std::uint64_t>(1 % lcg.modulus) }; // a^k mod m
    std::vector<std::uint64_t> states { 0 };                                           // f^k(0)
    while (powers.size() <= static_cast<std::size_t>(lags.back())) {
        powers.push_back(static_cast<std::uint64_t>(Unsigned128 { powers.back() } * lcg.multiplier % lcg.modulus));
        states.push_back(lcg.Next(states.back()));
    }
    Tuples tuples { .m = BigFrom(lcg.modulus), .offset = {}, .generators = {} };
    const auto first = static_cast<std::size_t>(lags.front());
    mpz_class step;
    mpz_gcd(step.get_mpz_t(), BigFrom(Unsigned128 { powers[first] }).get_mpz_t(), tuples.m.get_mpz_t());
    BigVector moves;
    std::uint64_t state = states[first];
    for (std::size_t k = 0, i = 0; i < lags.size(); ++k, state = lcg.Next(state)) {
        if (k != static_cast<std::size_t>(lags[i]) - first)
            continue;
        moves.push_back(step * BigFrom(Unsigned128 { powers[k] }));
        tuples.offset.push_back(BigFrom(Unsigned128 { state }));
        ++i;
    }
    tuples.generators.push_back(moves);
    for (std::size_t i = 1; i < lags.size(); ++i) {
        BigVector edge(lags.size(), 0);
        edge[i] = tuples.m;
        tuples.generators.push_back(edge);
    }
    return tuples;
}

// The dual lattice: every u with u . (1, a, ..., a^(t-1)) = 0 mod m. Its vectors are the normals of
// the families of parallel hyperplanes u . y = r + j m that hold the tuples.
BigRows DualBasis(const Tuples& tuples)
{
    const BigVector& steps = tuples.generators.front();
    const std::size_t t = steps.size();
    BigRows rows;
    BigVector first(t, 0);
    first[0] = tuples.m;
    rows.push_back(first);
    for (std::size_t k = 1; k < t; ++k) {
        BigVector row(t, 0);
        row[0] = -steps[k];
        row[k] = 1;
        rows.push_back(row);
    }
    return rows;
}

BigVector Negated(BigVector u)
{
    for (mpz_class& entry : u)
        entry = -entry;
    return u;
}

// The hyperplanes of u hold the same tuples as those of u's nonzero entries hold of the tuples at
// those lags alone: counted there, no axis runs along the hyperplanes.
struct Sloped {
    Tuples tuples;
    BigVector u;
};

Sloped WithoutFlatAxes(const Lcg& lcg, const BigVector& u)
{
    std::vector<int> lags;
    BigVector entries;
    for (std::size_t i = 0; i < u.size(); ++i)
        if (u[i] != 0) {
            lags.push_back(static_cast<int>(i));
            entries.push_back(u[i]);
        }
    return { TuplesAt(lcg, lags), entries };
}

mpz_class L1Norm(const BigVector& u)
{
    mpz_class sum = 0;
    for (const mpz_class& entry : u)
        sum += abs(entry);
    return sum;
}

// The largest value of u . y over the box [0, m - 1]^t.
mpz_class BoxTop(const BigVector& u, const mpz_class& last)
{
    mpz_class top = 0;
    for (const mpz_class& entry : u)
        if (entry > 0)
            top += entry * last;
    return top;
}

mpz_class FloorDivision(const mpz_class& a, const mpz_class& b)
{
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return q;
}

// Whether a tuple on the hyperplane u . y = c lies within the ball of the given squared radius
// around the centre of the simplex that is the hyperplane's section of the box's corner where u . y
// is largest (no u_i is 0): the tuples there have sum |u_i| d_i = top - c, d_i being y_i's distance
// from that corner. fplll enumerates the lattice's points on the hyperplane (a heavy column holds
// (u . y - c) / m) in coordinates scaled so that the section is the regular simplex
// {z >= 0, sum z = t (top - c)}, and each is tested exactly.
bool HoldsTupleWithin(const Tuples& tuples, const BigVector& u, const mpz_class& c, const mpz_class& squaredRadius)
{
    const std::size_t t = u.size();
    const long k = static_cast<long>(t);
    const mpz_class last = tuples.m - 1;
    const mpz_class depth = BoxTop(u, last) - c;
    // Large enough that the points of twice the shift lie outside, small enough that few points
    // of the lattice itself come inside.
    const mpz_class lift = sqrt(squaredRadius * 3 / 5) + 1;
    const mpz_class heavy = 2 * (sqrt(squaredRadius) + lift);
    const auto distance = [&](std::size_t i, const mpz_class& y) { return u[i] > 0 ? mpz_class(last - y) : y; };

    BigRows rows;
    for (const BigVector& generator : tuples.generators) {
        BigVector row(t + 2, 0);
        for (std::size_t i = 0; i < t; ++i)
            row[i] = (u[i] > 0 ? -k : k) * abs(u[i]) * generator[i];
        row[t] = heavy * (Dot(u, generator) / tuples.m);
        rows.push_back(row);
    }
    BigVector shifted(t + 2);
    for (std::size_t i = 0; i < t; ++i)
        shifted[i] = k * abs(u[i]) * distance(i, tuples.offset[i]) - depth;
    shifted[t] = heavy * ((Dot(u, tuples.offset) - c) / tuples.m);
    shifted[t + 1] = lift;
    rows.push_back(shifted);

    const double roughLift = lift.get_d();
    const double roughDepth = depth.get_d();
    std::vector<double> roughTops; // the largest scaled distance from the corner on each axis
    for (const mpz_class& entry : u)
        roughTops.push_back(static_cast<double>(k) * std::abs(entry.get_d()) * last.get_d());
    const auto plausible = [&](const RoughVector& point) {
        const double lifted = point.Entry(t + 1);
        const double sign = lifted > 0 ? 1 : -1;
        if (std::abs(sign * lifted - roughLift) > roughLift / 2)
            return false; // a point of the lattice itself, or of twice the shift
        for (std::size_t i = 0; i < t; ++i) {
            const double scaled = sign * point.Entry(i) + roughDepth;
            if (scaled < -point.Error(i) || scaled > roughTops[i] + point.Error(i))
                return false;
        }
        return true;
    };
    return AnyVectorWithin(LllReduced(rows), squaredRadius + lift * lift, plausible, [&](BigVector point) {
        if (point[t + 1] == -lift)
            std::ranges::for_each(point, [](mpz_class& entry) { entry = -entry; });
        if (point[t + 1] != lift || point[t] != 0)
            return false;
        for (std::size_t i = 0; i < t; ++i) {
            const mpz_class d = (point[i] + depth) / (k * abs(u[i]));
            if (d < 0 || d > last)
                return false;
        }
        return true;
    });
}

// Whether the hyperplane u . y = c holds a tuple. First the ball inside the simplex (radius
// depth sqrt(t / (t - 1)) in the scaled coordinates), where a lattice point is quickly found on a
// hyperplane that holds many; then, for certain, the ball through its corners (radius
// depth sqrt(t (t - 1))).
bool HoldsTuple(const Tuples& tuples, const BigVector& u, const mpz_class& c)
{
    const long k = static_cast<long>(u.size());
    const mpz_class depth = BoxTop(u, tuples.m - 1) - c;
    if (k > 1 && HoldsTupleWithin(tuples, u, c, k * depth * depth / (k - 1)))
        return true;
    return HoldsTupleWithin(tuples, u, c, k * (k - 1) * depth * depth);
}

// The hyperplanes u . y = r + j m whose section of the box holds a ball of the covering radius of
// the lattice's points on them hold one of those points for certain: those with low <= u . y <= high.
struct CertainRange {
    bool any;
    mpz_class low, high;
};

CertainRange CertainPlanes(const Tuples& tuples, const BigVector& u)
{
    const mpz_class last = tuples.m - 1;
    if (u.size() == 1) // each hyperplane is a point
        return { .any = false, .low = 0, .high = 0 };
    // The lattice's points on the hyperplane through 0: LLL with a heavy last column holding u . y / m
    // leaves a basis of them in the first t - 1 rows.
    const mpz_class heavy = tuples.m * tuples.m << 32;
    BigRows weighted;
    for (const BigVector& generator : tuples.generators) {
        BigVector row = generator;
        row.push_back(heavy * (Dot(u, generator) / tuples.m));
        weighted.push_back(row);
    }
    BigRows plane = LllReduced(weighted);
    plane.pop_back();
    for (BigVector& row : plane)
        row.pop_back();
    const mpz_class rho = CoveringRadiusBound(plane);
    // A ball of radius rho around any point of the box shrunk by rho on every side stays in the box.
    const mpz_class inset = rho * L1Norm(u);
    return { .any = 2 * rho <= last, .low = -BoxTop(Negated(u), last) + inset, .high = BoxTop(u, last) - inset };
}

// How many j have low <= r + j m <= high.
mpz_class PlanesBetween(const mpz_class& low, const mpz_class& high, const mpz_class& r, const mpz_class& m)
{
    return std::max(mpz_class(0), mpz_class(FloorDivision(high - r, m) + FloorDivision(r - low, m) + 1));
}

// How many of the hyperplanes u . y = r + j m hold at least one tuple, exact: those certainly held,
// and of those near the two corners of the box where u . y is extreme, the ones found to hold one.
mpz_class HeldPlanes(const Tuples& tuples, const BigVector& u, const CertainRange& certain)
{
    const mpz_class last = tuples.m - 1;
    const mpz_class r = Dot(u, tuples.offset);
    const mpz_class top = BoxTop(u, last);
    const mpz_class bottom = -BoxTop(Negated(u), last);
    const mpz_class firstLevel = -FloorDivision(r - bottom, tuples.m);
    const mpz_class lastLevel = FloorDivision(top - r, tuples.m);
    mpz_class held = certain.any ? PlanesBetween(certain.low, certain.high, r, tuples.m) : mpz_class(0);
    for (mpz_class j = firstLevel; j <= lastLevel; ++j) {
        const mpz_class c = r + j * tuples.m;
        if (certain.any && c >= certain.low && c <= certain.high) { // on to those near the top
            j = FloorDivision(certain.high - r, tuples.m);
            continue;
        }
        // Searched from the nearer corner, where the hyperplane's section is the smaller simplex.
        if (2 * c > top + bottom ? HoldsTuple(tuples, u, c) : HoldsTuple(tuples, Negated(u), -c))
            ++held;
    }
    return held;
}

// The fewest hyperplanes over the dual vectors. A family holds about |u|_1 hyperplanes (fewer by
// the empty ones at the box's corners), so the L2-shortest vector need not give the fewest; every
// dual vector whose L1 norm comes within 2t of the shortest's count is tried (within the count
// itself when that is smaller: a lattice with a few hyperplanes has a great many short vectors).
mpz_class FewestPlanes(const Lcg& lcg, const BigRows& dual, const BigVector& shortest)
{
    const auto held = [&](const BigVector& u) {
        const Sloped sloped = WithoutFlatAxes(lcg, u);
        return HeldPlanes(sloped.tuples, sloped.u, CertainPlanes(sloped.tuples, sloped.u));
    };
    mpz_class fewest = held(shortest);
    const mpz_class slack = std::min(mpz_class(2 * static_cast<long>(shortest.size())), fewest);
    const mpz_class reach = fewest + slack;
    const double roughReach = reach.get_d();
    BigRows candidates = VectorsWithin(dual, reach * reach, [&](const RoughVector& u) {
        double norm = 0;
        for (std::size_t i = 0; i < u.Size(); ++i)
            norm += std::abs(u.Entry(i)) - u.Error(i);
        return norm < roughReach;
    });
    std::vector<std::pair<mpz_class, BigVector>> byNorm;
    for (BigVector& u : candidates)
        byNorm.emplace_back(L1Norm(u), std::move(u));
    std::ranges::sort(byNorm, {}, &std::pair<mpz_class, BigVector>::first);
    for (const auto& [norm, u] : byNorm) {
        if (norm >= fewest + slack)
            break;
        const Sloped sloped = WithoutFlatAxes(lcg, u);
        const CertainRange certain = CertainPlanes(sloped.tuples, sloped.u);
        if (certain.any
            && PlanesBetween(certain.low, certain.high, Dot(sloped.u, sloped.tuples.offset), sloped.tuples.m) >= fewest)
            continue;
        fewest = std::min(fewest, HeldPlanes(sloped.tuples, sloped.u, certain));
    }
    return fewest;
}

// Its sign chosen so that the first nonzero entry is positive.
std::vector<std::int64_t> Entries(const BigVector& u)
{
    std::vector<std::int64_t> entries;
    for (const mpz_class& entry : u)
        entries.push_back(entry.get_si());
    const auto first = std::ranges::find_if(entries, [](std::int64_t entry) { return entry != 0; });
    if (first != entries.end() && *first < 0)
        std::ranges::for_each(entries, [](std::int64_t& entry) { entry = -entry; });
    return entries;
}

SpectralDimension Dimension(const Lcg& lcg, int t)
{
    std::vector<int> lags(static_cast<std::size_t>(t));
    std::iota(lags.begin(), lags.end(), 0);
    const BigRows dual = LllReduced(DualBasis(TuplesAt(lcg, lags)));
    const BigVector shortest = ShortestVector(dual);
    const mpz_class nuSquared = Dot(shortest, shortest);
    const double m = static_cast<double>(lcg.modulus);
    const double nu = std::sqrt(nuSquared.get_d());
    const double half = t / 2.0;
    return {
        .t = t,
        .nuSquared = static_cast<unsigned __int128>(Int128From(nuSquared)),
        .nu = nu,
        .mu = std::pow(std::numbers::pi, half) * std::pow(nu, t) / (std::tgamma(half + 1) * m),
        .normalized
        = nu / (std::pow(kHermitePowers[static_cast<std::size_t>(t)], 1.0 / (2 * t)) * std::pow(m, 1.0 / t)),
        .vector = Entries(shortest),
        .planes = FewestPlanes(lcg, dual, shortest).get_ui(),
    };
}

} // namespace

std::vector<SpectralDimension> SpectralTest(const Lcg& lcg, int lastDimension)
{
    std::vector<SpectralDimension> figures;
    for (int t = kSpectralFirstDimension; t <= std::min(lastDimension, kSpectralLastDimension); ++t)
        figures.push_back(Dimension(lcg, t));
    return figures;
}

std::string SpectralVerdict(const std::vector<SpectralDimension>& figures)
{
    if (figures.empty())
        return {};
    const SpectralDimension& worst = *std::ranges::min_element(figures, {}, &SpectralDimension::normalized);
    const std::string tuples = worst.t == 2 ? "数对" : worst.t == 3 ? "三元组" : std::to_string(worst.t) + "元组";
    const std::string planes = worst.t == 2 ? "条平行直线" : worst.t == 3 ? "个平行平面" : "个平行超平面";
    std::ostringstream verdict;
    verdict << std::fixed << "最差的是 " << worst.t << " 维（S = " << std::setprecision(3) << worst.normalized
            << "）：所有" << tuples << "只落在 " << worst.planes << " " << planes << "上，相邻两个相距取值范围的 1/"
            << std::setprecision(0) << worst.nu << "。";
    return verdict.str();
}
