#pragma once
// The lattice computations the spectral test and the pairs' squares need, done by fplll: LLL
// reduction, the exact shortest vector, and every vector within a radius. Rows are integer vectors.
// fplll is loaded the first time one of them runs; without its module the process ends with a message.
#include <gmpxx.h>

#include <functional>
#include <vector>

using BigVector = std::vector<mpz_class>;
using BigRows = std::vector<BigVector>;

mpz_class BigFrom(unsigned __int128 value);
mpz_class BigFrom(__int128 value);
// The value, which must fit.
__int128 Int128From(const mpz_class& value);

// An LLL-reduced basis of the lattice the rows span.
BigRows LllReduced(const BigRows& rows);
// A shortest nonzero vector of the lattice of a reduced basis, exact.
BigVector ShortestVector(const BigRows& reduced);
// A vector of the enumeration in floating point, each entry worked out when it is asked for, with a
// bound of its rounding error.
class RoughVector {
public:
    RoughVector(const std::vector<double>& coordinates, const std::vector<std::vector<double>>& basis) :
        m_coordinates(coordinates),
        m_basis(basis)
    {
    }
    std::size_t Size() const { return m_basis.front().size(); }
    double Entry(std::size_t j) const;
    double Error(std::size_t j) const;

private:
    const std::vector<double>& m_coordinates;
    const std::vector<std::vector<double>>& m_basis;
};

// Every nonzero vector v with |v|^2 <= squaredRadius of the lattice of a reduced basis, one of each
// pair v, -v, that `plausible` lets through.
BigRows VectorsWithin(
    const BigRows& reduced, const mpz_class& squaredRadius,
    const std::function<bool(const RoughVector&)>& plausible = [](const RoughVector&) { return true; });
// Whether `wanted` holds for one of those vectors; the search ends at the first. `plausible`, asked
// first of the vector in floating point, passes over most of those that cannot be wanted cheaply.
bool AnyVectorWithin(const BigRows& reduced, const mpz_class& squaredRadius,
    const std::function<bool(const RoughVector&)>& plausible, const std::function<bool(const BigVector&)>& wanted);
// An upper bound of the lattice's covering radius, from the Gram-Schmidt lengths of a reduced basis:
// every ball of that radius in the lattice's span holds a lattice point.
mpz_class CoveringRadiusBound(const BigRows& reduced);

inline mpz_class Dot(const BigVector& a, const BigVector& b)
{
    mpz_class sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += a[i] * b[i];
    return sum;
}
