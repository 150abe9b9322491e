/*
 * Passes the lattice computations on to a table of functions in a separately loaded module, and
 * converts between 128-bit integers and GMP's. Each forwarding function asks Lattice() for the
 * table, so whichever runs first loads the module and later ones reuse it. The conversions and
 * RoughVector's arithmetic work without the module.
 */
#include "engine/LatticeModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// dlmopen rather than dlopen: the loader then searches this program's own library path (the
// sanitizers' dlopen searches their library's). Without the module the process cannot go on.
const LatticeFunctions& LoadedLattice()
{
    void* module = dlmopen(LM_ID_BASE, kLatticeModuleFile, RTLD_NOW | RTLD_LOCAL);
    void* getter = module ? dlsym(module, kLatticeFunctionsSymbol) : nullptr;
    if (!getter) {
        // Written straight to the descriptor and ended at once: other threads may be drawing.
        const std::string message = std::string("dapplix: cannot load the lattice's computations: ") + dlerror() + "\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
        std::_Exit(2);
    }
    return *reinterpret_cast<LatticeFunctionsGetter>(getter)();
}

// Opened by the first lattice computation of the process; it stays open.
const LatticeFunctions& Lattice()
{
    // A local static is initialised once even when threads arrive together: the others wait until
    // the table is there.
    static const LatticeFunctions& functions = LoadedLattice();
    return functions;
}

} // namespace

mpz_class BigFrom(unsigned __int128 value)
{
    // GMP takes at most 64 bits from a built-in integer, so the value goes in as two halves: 2^64
    // + 5 enters as 1, is shifted up, then gains 5.
    mpz_class result(static_cast<unsigned long>(value >> 64));
    result <<= 64;
    return result + static_cast<unsigned long>(value);
}

mpz_class BigFrom(__int128 value)
{
    return value < 0 ? mpz_class(-BigFrom(static_cast<unsigned __int128>(-value)))
                     : BigFrom(static_cast<unsigned __int128>(value));
}

__int128 Int128From(const mpz_class& value)
{
    // The halves are cut from the magnitude because get_ui drops the sign, which is put back at
    // the end.
    const mpz_class magnitude = abs(value);
    const mpz_class high = magnitude >> 64;
    const mpz_class low = magnitude - (high << 64);
    const auto result = static_cast<__int128>((static_cast<unsigned __int128>(high.get_ui()) << 64) | low.get_ui());
    return value < 0 ? -result : result;
}

double RoughVector::Entry(std::size_t j) const
{
    double entry = 0;
    for (std::size_t i = 0; i < m_coordinates.size(); ++i)
        entry += m_coordinates[i] * m_basis[i][j];
    return entry;
}

double RoughVector::Error(std::size_t j) const
{
    // Adds the terms' sizes, so that cancellation cannot hide the error: 1e15 and -1e15 make an
    // entry of 0 but a bound of 2001.
    double size = 0;
    for (std::size_t i = 0; i < m_coordinates.size(); ++i)
        size += std::abs(m_coordinates[i] * m_basis[i][j]);
    return size * 1e-12 + 1;
}

BigRows LllReduced(const BigRows& rows)
{
    return Lattice().lllReduced(rows);
}

BigVector ShortestVector(const BigRows& reduced)
{
    return Lattice().shortestVector(reduced);
}

bool AnyVectorWithin(const BigRows& reduced, const mpz_class& squaredRadius,
    const std::function<bool(const RoughVector&)>& plausible, const std::function<bool(const BigVector&)>& wanted)
{
    return Lattice().anyVectorWithin(reduced, squaredRadius, plausible, wanted);
}

BigRows VectorsWithin(
    const BigRows& reduced, const mpz_class& squaredRadius, const std::function<bool(const RoughVector&)>& plausible)
{
    BigRows vectors;
    // Answering false to every vector keeps the search going to its end, collecting on the way.
    AnyVectorWithin(reduced, squaredRadius, plausible, [&](const BigVector& vector) {
        vectors.push_back(vector);
        return false;
    });
    return vectors;
}

mpz_class CoveringRadiusBound(const BigRows& reduced)
{
    return Lattice().coveringRadiusBound(reduced);
}
