// The lattice demonstration's computations: the spectral test of a 2^64 modulus, and the pairs in a
// square found from a reduced basis side by side with a scan of the whole period.
#include "bench/SideBySide.h"
#include "engine/LatticeSquare.h"
#include "engine/SpectralTest.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const Lcg kProgram = ProgramLcg();
// Knuth's MMIX multiplier and increment, a full 2^64 modulus.
const Lcg kMmix { 6364136223846793005u, 1442695040888963407u, Unsigned128 { 1 } << 64 };

void SpectralTestTwoToEight(benchmark::State& state, const Lcg& lcg)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SpectralTest(lcg, 8));
}
BENCHMARK_CAPTURE(SpectralTestTwoToEight, Modulus2to64, kMmix)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpectralTestTwoToEight, ProgramGenerator, kProgram)->Unit(benchmark::kMillisecond);

// Every state's pair inside the square, one state after another.
std::vector<std::pair<std::uint64_t, std::uint64_t>> ScanThePeriod(const Lcg& lcg, PeriodSquare square)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    for (std::uint64_t x = 0; x < lcg.modulus; ++x) {
        const std::uint64_t y = lcg.Next(x);
        if (x - square.left < square.side && y - square.bottom < square.side)
            pairs.emplace_back(x, y);
    }
    return pairs;
}

// The square of one side / range(0) of the program's range, at its middle. The counter `times` is
// the scan's median call over the lattice's.
void PairsSideBySide(benchmark::State& state)
{
    const std::uint64_t side = (std::uint64_t { 1 } << 24) / static_cast<std::uint64_t>(state.range(0));
    const PeriodSquare square { (std::uint64_t { 1 } << 23) - side / 2, (std::uint64_t { 1 } << 23) - side / 2, side };
    state.counters["times"] = 1
        / MedianRatio(
            state, [&] { benchmark::DoNotOptimize(PairsInSquare(kProgram, square, 1 << 24)); },
            [&] { benchmark::DoNotOptimize(ScanThePeriod(kProgram, square)); });
}
BENCHMARK(PairsSideBySide)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A square of a 2^64 range with side 2^33, where about four pairs lie.
void PairsOfA2to64Square(benchmark::State& state)
{
    const PeriodSquare square { 0x9000000000000000u, 0x3000000000000000u, std::uint64_t { 1 } << 33 };
    for (auto _ : state)
        benchmark::DoNotOptimize(PairsInSquare(kMmix, square, 1 << 20));
}
BENCHMARK(PairsOfA2to64Square)->Unit(benchmark::kMicrosecond);

} // namespace
