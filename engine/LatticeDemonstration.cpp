#include "engine/LatticeDemonstration.h"

#include "platform/core/Utf8.h"

LatticeDemonstration RunLatticeDemonstration(const Lcg& lcg, std::uint64_t seed)
{
    std::vector<SpectralDimension> figures = SpectralTest(lcg);
    CString verdict(Utf16FromUtf8(SpectralVerdict(figures)));
    return { lcg, seed, LcgValues(lcg, seed, kLatticeValues), std::move(figures), std::move(verdict) };
}
