#include "engine/CDapplixDoc.h"
#include "engine/Lcg24.h"

#include <benchmark/benchmark.h>

namespace {

void GeneratorStep(benchmark::State& state)
{
    Lcg24 generator;
    generator.Seed(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Next());
}
BENCHMARK(GeneratorStep);

// One whole Tasks command on a reset document, with a fixed clock reading.
void Command(benchmark::State& state, void (CDapplixDoc::*command)())
{
    CDapplixDoc document;
    document.SetClock([] { return std::uint64_t { 0 }; });
    document.OnNewDocument();
    for (auto _ : state) {
        (document.*command)();
        benchmark::DoNotOptimize(document.m_nData);
    }
}
BENCHMARK_CAPTURE(Command, DistributionTest, &CDapplixDoc::OnTaskRandomTest)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Command, LasVegas, &CDapplixDoc::OnTaskLasVegas)->Unit(benchmark::kMillisecond);

} // namespace
