#pragma once
// The lattice demonstration: one run's values from a seed beside the spectral test of the
// generator that drew them. The figures depend on the generator alone; the values on the seed.
#include "engine/LatticeSquare.h"
#include "engine/Lcg.h"
#include "engine/SpectralTest.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

inline constexpr std::size_t kLatticeValues = 10000;

struct LatticeDemonstration {
    Lcg lcg;
    std::uint64_t seed = 0;
    std::vector<std::uint64_t> values;      // the run's kLatticeValues values from the seed
    std::vector<SpectralDimension> figures; // t = 2 .. 8
    CString verdict;                        // the figures' verdict in one sentence
};

LatticeDemonstration RunLatticeDemonstration(const Lcg& lcg, std::uint64_t seed);
