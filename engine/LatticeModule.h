#pragma once
// The lattice computations that need fplll live in a module of their own, opened the first time one
// runs, so that a process that computes no lattice never loads fplll. The module hands the engine
// this table of its functions.
#include "engine/LatticeReduction.h"

struct LatticeFunctions {
    BigRows (*lllReduced)(const BigRows& rows);
    BigVector (*shortestVector)(const BigRows& reduced);
    bool (*anyVectorWithin)(const BigRows& reduced, const mpz_class& squaredRadius,
        const std::function<bool(const RoughVector&)>& plausible, const std::function<bool(const BigVector&)>& wanted);
    mpz_class (*coveringRadiusBound)(const BigRows& reduced);
};

// The module's file, found on the program's library search path, and the function that returns its table.
constexpr const char* kLatticeModuleFile = "dapplix-lattice.so";
constexpr const char* kLatticeFunctionsSymbol = "DapplixLatticeFunctions";
using LatticeFunctionsGetter = const LatticeFunctions* (*)();
