// Each demonstration three ways in one run: the straightforward steps, the engine's computation, and
// the whole command a user sends (the computation plus the document's own work around it).
#include "bench/SideBySide.h"
#include "engine/CDapplixDoc.h"
#include "engine/Commands.h"
#include "engine/Demonstrations.h"
#include "engine/Lcg24.h"
#include "platform/core/CView.h"
#include "tests/support/StraightforwardDemonstrations.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

constexpr std::uint32_t kSeed = 0;

void GeneratorStep(benchmark::State& state)
{
    Lcg24 generator;
    generator.Seed(kSeed);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Next());
}
BENCHMARK(GeneratorStep);

void DistributionStraightforward(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RunStraightforwardDistribution(kSeed, 1));
}
BENCHMARK(DistributionStraightforward)->Unit(benchmark::kMicrosecond);

void DistributionFast(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CountDistribution(kSeed));
}
BENCHMARK(DistributionFast)->Unit(benchmark::kMicrosecond);

// Both ways in turn; the counter `times` is the median straightforward call over the median
// engine call.
void DistributionSideBySide(benchmark::State& state)
{
    state.counters["times"] = MedianRatio(
        state, [] { benchmark::DoNotOptimize(RunStraightforwardDistribution(kSeed, 1)); },
        [] { benchmark::DoNotOptimize(CountDistribution(kSeed)); });
}
BENCHMARK(DistributionSideBySide)->Unit(benchmark::kMicrosecond);

// The floor under any loop that counts each draw with one increment in memory: the same 10000
// buckets, already drawn, only counted, two counters a bucket as the engine does. The counter
// `times` is the straightforward loop over this, the most that such a loop could reach.
void DistributionCountingAlone(benchmark::State& state)
{
    std::array<std::uint32_t, kDistributionDraws> buckets;
    Lcg24 generator;
    generator.Seed(kSeed);
    for (std::uint32_t& bucket : buckets)
        bucket = Lcg24::Bucket(generator.Next());
    const auto count = [&] {
        std::array<std::array<std::uint16_t, 2>, kBuckets> counters {};
        for (size_t i = 0; i < buckets.size(); i += 2) {
            ++counters[buckets[i]][0];
            ++counters[buckets[i + 1]][1];
        }
        benchmark::DoNotOptimize(counters);
    };
    state.counters["times"] = MedianRatio(
        state, [] { benchmark::DoNotOptimize(RunStraightforwardDistribution(kSeed, 1)); }, count);
}
BENCHMARK(DistributionCountingAlone)->Unit(benchmark::kMicrosecond);

void LasVegasStraightforward(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RunStraightforwardLasVegas(kSeed));
}
BENCHMARK(LasVegasStraightforward)->Unit(benchmark::kMicrosecond);

void LasVegasFast(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ColourByLasVegas(kSeed));
}
BENCHMARK(LasVegasFast)->Unit(benchmark::kMicrosecond);

class ViewWithoutWindow : public CView {
public:
    void OnDraw(CDC*) override {}
};

// One whole Tasks command as the menu and the headless runs send it, through a view to the document,
// which then tells its views; with a fixed clock reading.
void Command(benchmark::State& state, UINT command)
{
    CDapplixDoc document;
    ViewWithoutWindow view;
    document.AddView(&view);
    document.SetClock([] { return std::uint64_t { kSeed }; });
    document.OnNewDocument();
    for (auto _ : state) {
        view.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
        benchmark::DoNotOptimize(document.Data());
    }
}
BENCHMARK_CAPTURE(Command, Distribution, ID_TASK_RANDOM_TEST)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Command, LasVegas, ID_TASK_LASVEGAS)->Unit(benchmark::kMicrosecond);

} // namespace
