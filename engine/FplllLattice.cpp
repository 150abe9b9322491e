/*
 * Answers questions about integer lattices with fplll: reduction, a shortest vector, a search
 * within a radius and a bound on the covering radius. Callers reach the computations through a
 * table of function pointers. GMP rows are copied into an fplll matrix at the start of each
 * computation. The search and the covering bound work on Gram-Schmidt lengths in doubles, but a
 * vector found by the search is rebuilt in exact integers before it is judged.
 */
#include "engine/LatticeModule.h"

#include <fplll.h>

#include <cmath>
#include <limits>

// Named, as the engine declares the same functions in the global namespace.
namespace by_fplll {

using IntMatrix = fplll::ZZ_mat<mpz_t>;
using Float = fplll::FP_NR<double>;

// Needs at least one row, and no row longer than the first, whose length sets the column count.
IntMatrix ToMatrix(const BigRows& rows)
{
    IntMatrix matrix(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            mpz_set(matrix[static_cast<int>(i)][static_cast<int>(j)].get_data(), rows[i][j].get_mpz_t());
    return matrix;
}

BigRows FromMatrix(IntMatrix& matrix)
{
    BigRows rows(static_cast<std::size_t>(matrix.get_rows()), BigVector(static_cast<std::size_t>(matrix.get_cols())));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            rows[i][j] = mpz_class(matrix[static_cast<int>(i)][static_cast<int>(j)].get_data());
    return rows;
}

// The lattice vector with these coordinates in the basis.
BigVector Combination(const BigRows& basis, const std::vector<mpz_class>& coordinates)
{
    // Needs a coordinate for each basis row: with rows (2,0) and (1,3), coordinates 1 and -1 give
    // (1,-3).
    BigVector vector(basis.front().size(), 0);
    for (std::size_t i = 0; i < basis.size(); ++i)
        for (std::size_t j = 0; j < vector.size(); ++j)
            vector[j] += coordinates[i] * basis[i][j];
    return vector;
}

// Lattice coordinates are whole numbers that the enumeration holds as doubles. Rounding to the
// nearest turns 2.9999999 into 3, where truncation would give 2 and so another vector.
mpz_class Rounded(const Float& coordinate)
{
    return mpz_class(static_cast<long>(std::llround(coordinate.get_d())));
}

BigRows LllReduced(const BigRows& rows)
{
    // fplll reduces in place, so it works on a copy and the caller's rows stay as they were.
    IntMatrix matrix = ToMatrix(rows);
    fplll::lll_reduction(matrix);
    return FromMatrix(matrix);
}

BigVector ShortestVector(const BigRows& reduced)
{
    IntMatrix matrix = ToMatrix(reduced);
    std::vector<fplll::Z_NR<mpz_t>> coordinates;
    fplll::shortest_vector(matrix, coordinates, fplll::SVPM_PROVED);
    std::vector<mpz_class> big;
    for (const auto& coordinate : coordinates)
        big.emplace_back(coordinate.get_data());
    // The coordinates refer to the rows as passed in, so they must be combined with those same
    // rows.
    return Combination(reduced, big);
}

// Hands each vector the enumeration finds within the radius to `visit`, until it answers true.
class Visitor : public fplll::Evaluator<Float> {
public:
    // Keeps references only: the basis, the radius and both callbacks must outlive the visitor.
    Visitor(const BigRows& basis, const mpz_class& squaredRadius,
        const std::function<bool(const RoughVector&)>& plausible, const std::function<bool(const BigVector&)>& visit) :
        m_basis(basis),
        m_squaredRadius(squaredRadius),
        m_plausible(plausible),
        m_visit(visit)
    {
        for (const BigVector& row : basis) {
            m_roughBasis.emplace_back();
            for (const mpz_class& entry : row)
                m_roughBasis.back().push_back(entry.get_d());
        }
    }

    // Tests run from cheap to exact: `plausible` judges a vector in doubles, and integers are
    // built only for what it lets through. Returning early leaves the bound alone, so the
    // enumeration goes on.
    void eval_sol(const std::vector<Float>& coordinates, const fplll::enumf&, fplll::enumf& maxDistance) override
    {
        m_coordinates.resize(coordinates.size());
        for (std::size_t i = 0; i < coordinates.size(); ++i)
            m_coordinates[i] = coordinates[i].get_d();
        const RoughVector rough(m_coordinates, m_roughBasis);
        if (!m_plausible(rough))
            return;
        std::vector<mpz_class> rounded;
        for (const Float& coordinate : coordinates)
            rounded.push_back(Rounded(coordinate));
        const BigVector vector = Combination(m_basis, rounded);
        // The search bound is slightly too wide: for a squared radius of 100 it is about 101, so a
        // vector of squared length 101 can arrive here and must be dropped before `visit` sees it.
        if (Dot(vector, vector) <= m_squaredRadius && m_visit(vector)) {
            m_stopped = true;
            // Shrinking the bound to zero leaves the enumeration nothing more to find, which ends
            // it early.
            maxDistance = 0;
        }
    }
    void eval_sub_sol(int, const std::vector<Float>&, const fplll::enumf&) override {}

    bool Stopped() const { return m_stopped; }

private:
    const BigRows& m_basis;
    const mpz_class& m_squaredRadius;
    const std::function<bool(const RoughVector&)>& m_plausible;
    const std::function<bool(const BigVector&)>& m_visit;
    std::vector<std::vector<double>> m_roughBasis;
    std::vector<double> m_coordinates;
    bool m_stopped = false;
};

bool AnyVectorWithin(const BigRows& reduced, const mpz_class& squaredRadius,
    const std::function<bool(const RoughVector&)>& plausible, const std::function<bool(const BigVector&)>& wanted)
{
    IntMatrix matrix = ToMatrix(reduced);
    IntMatrix unused;
    IntMatrix unusedInverse;
    // The two empty matrices mean that no transformation is tracked. The Gram-Schmidt figures must
    // be updated before the enumeration reads them.
    fplll::MatGSO<fplll::Z_NR<mpz_t>, Float> gso(matrix, unused, unusedInverse, fplll::GSO_DEFAULT);
    gso.update_gso();
    Visitor visitor(reduced, squaredRadius, plausible, wanted);
    fplll::Enumeration<fplll::Z_NR<mpz_t>, Float> enumeration(gso, visitor);
    // A little beyond the radius, so that no vector on it is lost to rounding; the visitor tests exactly.
    Float bound;
    bound = squaredRadius.get_d() * (1 + 1e-9) + 1;
    // The bound is a squared length, and the last argument is its binary exponent, here 0.
    enumeration.enumerate(0, static_cast<int>(reduced.size()), bound, 0);
    return visitor.Stopped();
}

// Rounding to the nearest plane, one basis vector after another, brings any point of the lattice's
// span within half of each Gram-Schmidt length. For rows (3,0) and (0,4) the squared lengths 9 and
// 16 sum to 25, half the root is 2.5, and the result is 3 + 1 = 4.
mpz_class CoveringRadiusBound(const BigRows& reduced)
{
    IntMatrix matrix = ToMatrix(reduced);
    IntMatrix unused;
    IntMatrix unusedInverse;
    fplll::MatGSO<fplll::Z_NR<mpz_t>, Float> gso(matrix, unused, unusedInverse, fplll::GSO_DEFAULT);
    gso.update_gso();
    double sum = 0;
    for (int i = 0; i < matrix.get_rows(); ++i) {
        Float r;
        gso.get_r(r, i, i);
        sum += r.get_d();
    }
    // Half the root of the sum of the squared lengths, rounded up with room for the rounding.
    return mpz_class(std::ceil(std::sqrt(sum) / 2 * (1 + 1e-9))) + 1;
}

} // namespace by_fplll

// C linkage keeps the name unmangled and default visibility keeps it exported, so it can be looked
// up by name in a shared library. The static table stays valid while the library is loaded.
extern "C" __attribute__((visibility("default"))) const LatticeFunctions* DapplixLatticeFunctions()
{
    static constexpr LatticeFunctions functions = {
        .lllReduced = by_fplll::LllReduced,
        .shortestVector = by_fplll::ShortestVector,
        .anyVectorWithin = by_fplll::AnyVectorWithin,
        .coveringRadiusBound = by_fplll::CoveringRadiusBound,
    };
    return &functions;
}
