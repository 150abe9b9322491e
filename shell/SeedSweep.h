#pragma once
// A range of seeds on several threads, with every seed's output written in seed order: each thread
// takes the next block of seeds, and a finished block is written once the blocks before it are.
#include "shell/SeedRun.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// One thread's work on one seed: appends the seed's text (if any) and returns the failure that stops
// the sweep, if one does.
using SeedWork = std::function<Result<void, RunFailure>(std::uint64_t seed, std::string& text)>;

struct SweepEnd {
    std::uint64_t done = 0; // seeds written, from the first on
    std::optional<RunFailure> failure;
};

// Runs the seeds first to last with one work per thread (the calling thread is one of them), and
// tells `progress` how many are done after each block. Once `stop` is set or a work fails, no block
// starts, and those already started are finished and written whole, so the output ends after a seed.
// A sweep stops early, too, when `out` can take no more.
SweepEnd RunSeedSweep(std::uint64_t first, std::uint64_t last, std::vector<SeedWork>& works, std::ostream& out,
    const std::function<void(std::uint64_t done)>& progress, const std::atomic<bool>& stop);
