#pragma once
// A range's summary from one walk over the generator's cycle. A seed's run reads the draws after its
// state (the seed modulo 2^24, as only the low bits seed the generator), a window of the one cycle of
// all 2^24 states. The run from the next state on the cycle reads the same window moved on by one
// draw; its colourings are the same attempts as the run 100 states earlier but for the first, plus
// one more. So one walk, updating only what leaves and what enters each window, gives the run of
// every state, each counted as often as its seeds occur in the range. Whatever the range, it costs
// about as much as a few thousand seeds run one by one.
#include "engine/Lcg24.h"
#include "engine/SweepSummary.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct WalkedRange {
    std::uint64_t first; // seeds first..last; any length, across any multiple of 2^24
    std::uint64_t last;
    bool distribution; // the demonstrations each seed runs
    bool lasVegas;
};

class CycleWalk {
public:
    static constexpr std::uint32_t kPositions = Lcg24::kPeriod; // position p holds the state p steps after 0
    static constexpr std::uint32_t kSegments = 16;              // parts of the cycle walked one by one

    explicit CycleWalk(const WalkedRange& range);

    // The summary of the seeds whose states lie on segment `segment` of the cycle.
    SweepSummary WalkSegment(std::uint32_t segment) const;

private:
    std::uint64_t SeedsOf(std::uint32_t state) const;
    bool Accepted(std::uint32_t position) const;
    std::uint32_t NextAccepted(std::uint32_t position) const;
    void WalkDistribution(std::uint32_t begin, std::uint32_t end, SweepSummary& summary) const;
    void WalkLasVegas(std::uint32_t begin, std::uint32_t end, SweepSummary& summary) const;

    WalkedRange m_range;
    std::uint64_t m_periods;               // every state has at least this many seeds in the range
    std::uint32_t m_remainder;             // and the states first, first + 1, ... (mod 2^24) of this many one more
    std::vector<std::uint64_t> m_accepted; // bit p: the attempt of 100 draws after position p passes
};

// The summary of the range by walking the cycle on `threads` threads, the calling one included (on
// fewer where the system starts fewer, or where some find no memory; std::bad_alloc where none has
// it). `progress` hears, on one of those threads at a time, the share of the walk done after each
// segment. Nothing once `stop` is set: a part of the walk covers no whole part of the range.
std::optional<SweepSummary> SummariseByWalk(const WalkedRange& range, unsigned threads,
    const std::function<void(double share)>& progress, const std::atomic<bool>& stop);
