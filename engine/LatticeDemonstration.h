#pragma once
// The lattice demonstration, Tasks › 谱检验: one run's values from a seed beside the spectral test
// of the generator that drew them. The figures depend on the generator alone; the values on the
// seed too.
#include "engine/CDapplixDoc.h"
#include "engine/LatticeSquare.h"
#include "engine/Lcg.h"
#include "engine/SpectralTest.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr UINT ID_TASK_LATTICE = 32778;
inline constexpr DemonstrationMode MODE_LATTICE = 4;

inline constexpr std::size_t kLatticeValues = 10000;

struct LatticeDemonstration : DemonstrationResult {
    LatticeDemonstration(Lcg generator, std::uint64_t firstSeed, std::vector<std::uint64_t> runValues,
        std::vector<SpectralDimension> spectralFigures, CString verdictSentence);

    Lcg lcg;
    std::uint64_t seed = 0;
    std::vector<std::uint64_t> values;      // the run's kLatticeValues values after the seed
    std::vector<SpectralDimension> figures; // t = 2 .. 8
    CString verdict;                        // the figures' verdict in one sentence
};

LatticeDemonstration RunLatticeDemonstration(const Lcg& lcg, std::uint64_t seed);

// The handler: the document's generator from the document's seed.
void ShowLattice(CDapplixDoc& document);
// {"seed", "generator", "periodShare", "spectralTest": one object a dimension}
std::string LatticeStatistics(const CDapplixDoc& document);
