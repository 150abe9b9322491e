#pragma once
// A range of seeds on several threads, with every seed's output written in seed order: each thread
// takes the next block of seeds, and a finished block is written once the blocks before it are.
#include "cli/SeedRun.h"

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

struct SweepRange {
    std::uint64_t first;
    std::uint64_t last;
    std::uint64_t largestBlock; // the most seeds a thread takes at a time, at least 1
};

struct SweepEnd {
    std::optional<std::uint64_t> last; // the last seed written, every one from the first on; none if none
    Result<void, RunFailure> ran;      // the failure that stopped the sweep, if one did
    int writeError = 0;                // errno of the write that `out` could not take; 0 when none failed
};

// Runs the seeds first to last with one work per thread (the calling thread is one of them; where
// the system starts fewer threads, fewer works run, down to that one), adding to `seedsRun` the
// seeds each thread runs. A work that runs out of memory (std::bad_alloc) leaves its thread's seeds
// to the threads that still have memory, as if its thread had not started; a work must then have
// changed nothing for the seed it could not run. Once `stop` is set, a work fails or every thread has
// run out of memory, no block starts, and those already started are finished and written whole, so
// the output ends after a seed. A sweep stops early, too, when `out` can take no more.
SweepEnd RunSeedSweep(const SweepRange& range, std::vector<SeedWork>& works, std::ostream& out,
    std::atomic<std::uint64_t>& seedsRun, const std::atomic<bool>& stop);
