#pragma once
// Two ways of doing a thing, timed in turn, call by call, so that both meet the same load on a
// shared machine: their ratio holds where their times across runs would not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Runs measured, then baseline, once per iteration; the median measured call over the median
// baseline call.
template <class Measured, class Baseline>
double MedianRatio(benchmark::State& state, Measured measured, Baseline baseline)
{
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::duration> measuredTimes;
    std::vector<Clock::duration> baselineTimes;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        measured();
        const Clock::time_point middle = Clock::now();
        baseline();
        const Clock::time_point end = Clock::now();
        measuredTimes.push_back(middle - start);
        baselineTimes.push_back(end - middle);
    }
    const auto median = [](std::vector<Clock::duration>& times) {
        std::ranges::nth_element(times, times.begin() + std::ssize(times) / 2);
        return std::chrono::duration<double>(times[times.size() / 2]).count();
    };
    return median(measuredTimes) / median(baselineTimes);
}
