#pragma once
// The spectral test of a linear congruential generator: how far apart the parallel hyperplanes lie
// that hold its t-tuples (x_n, ..., x_n+t-1), for t = 2 to 8. The tuples are those from every state
// 0 to m - 1; for a generator of full period these are exactly its period's.
#include "engine/Lcg.h"

#include <cstdint>
#include <string>
#include <vector>

struct SpectralDimension {
    int t;
    unsigned __int128 nuSquared; // exact
    double nu;         // sqrt(nuSquared): 1 / the largest distance between neighbouring hyperplanes (in units of m)
    double mu;         // Knuth's figure of merit
    double normalized; // S_t = nu / nu*_t (Hermite constants)
    std::vector<std::int64_t> vector; // the shortest dual vector, t entries
    std::uint64_t planes;             // the fewest parallel hyperplanes that hold every t-tuple
};

inline constexpr int kSpectralFirstDimension = 2;
inline constexpr int kSpectralLastDimension = 8;

// t = 2 .. lastDimension (at most kSpectralLastDimension).
std::vector<SpectralDimension> SpectralTest(const Lcg& lcg, int lastDimension = kSpectralLastDimension);

// One plain sentence (Chinese, UTF-8): the worst dimension and what it means.
std::string SpectralVerdict(const std::vector<SpectralDimension>& figures);
