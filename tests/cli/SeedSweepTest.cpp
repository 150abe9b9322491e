/*
 * Sweeps ranges of seeds on several threads with small made-up works and checks what is written
 * and how the sweep ends. Each work writes its seed's number as a line, so the expected output is
 * the plain run of numbers that Lines builds. One suite makes a failure, a std::bad_alloc or a
 * stop come at a chosen seed; the other leaves whole threads without memory. Both compare the text
 * with the last seed the sweep reports, so the two must agree.
 */
#include "cli/SeedSweep.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <new>
#include <sstream>
#include <vector>

namespace {

constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();

// What befalls a sweep at one seed.
enum class Event { None, Failure, OutOfMemory, Stop };

struct Case {
    // Both ends belong to the range: 5 to 5 is one seed.
    std::uint64_t first, last;
    std::size_t threads;
    Event event;
    std::uint64_t at; // the seed the event comes at
};

std::string CaseName(const Case& c)
{
    // Indexed by the value of Event, so the names must stay in the order of its enumerators.
    const char* events[] = { "Ends", "FailsAt", "OutOfMemoryAt", "StopAt" };
    // Failure at 517 in seeds 0 to 999 on 4 threads gives FailsAt517_Seeds0_999_On4; without an
    // event the seed is left out.
    std::string name = std::string(events[int(c.event)]) + (c.event == Event::None ? "" : std::to_string(c.at));
    return name + "_Seeds" + std::to_string(c.first) + "_" + std::to_string(c.last) + "_On" + std::to_string(c.threads);
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << CaseName(c);
}

std::string Lines(std::uint64_t first, std::uint64_t last)
{
    std::string text;
    // The test for the end stands inside the loop because last may be kMaxSeed: a condition seed
    // <= last would hold for every seed, and the counter would wrap to 0 and go on.
    for (std::uint64_t seed = first;; ++seed) {
        text += std::to_string(seed) + "\n";
        if (seed == last)
            return text;
    }
}

class Sweep : public testing::TestWithParam<Case> {};

// The output is every seed's line from the first, in order, up to where the sweep ended: the last
// seed, the seed before a failure or a lack of memory, or the end of the blocks running at a stop.
TEST_P(Sweep, WritesWholeSeedsInOrderUpToItsEnd)
{
    const Case c = GetParam();
    std::atomic<bool> stop = false;
    // Every thread gets a copy of the same work, and the copies share the case and the stop flag
    // by reference, so the event comes whichever thread takes the seed.
    std::vector<SeedWork> works(c.threads, [&](std::uint64_t seed, std::string& text) -> Result<void, RunFailure> {
        if (seed == c.at && c.event == Event::Failure)
            return Result<void, RunFailure>::Failure({ 1, "seed failed" });
        if (seed == c.at && c.event == Event::OutOfMemory)
            throw std::bad_alloc();
        // Only raises the flag: the seed still writes its line and succeeds, so the output must
        // reach at least this seed.
        if (seed == c.at && c.event == Event::Stop)
            stop = true;
        text += std::to_string(seed) + "\n";
        return {};
    });
    std::ostringstream out;
    std::atomic<std::uint64_t> seedsRun = 0;
    const SweepEnd end = RunSeedSweep({ c.first, c.last, 16 }, works, out, seedsRun, stop);

    switch (c.event) {
    case Event::None:
        EXPECT_EQ(end.last, c.last);
        EXPECT_TRUE(end.ran.Succeeded());
        break;
    case Event::Stop:
        EXPECT_TRUE(end.ran.Succeeded());
        ASSERT_TRUE(end.last);
        EXPECT_GE(*end.last, c.at);
        // A stop has to end the sweep early; the ranges of these cases run up to kMaxSeed, far too
        // long to finish.
        EXPECT_LT(*end.last, c.last);
        break;
    default:
        // A failure at 517 leaves 516 as the last seed written. At the first seed nothing comes
        // before it, so there is no last seed; subtracting would also wrap where that seed is 0.
        EXPECT_EQ(end.last, c.at == c.first ? std::nullopt : std::optional(c.at - 1));
        ASSERT_FALSE(end.ran.Succeeded());
        EXPECT_EQ(end.ran.Error().message, c.event == Event::Failure ? "seed failed" : "not enough memory to go on");
    }
    EXPECT_EQ(out.str(), end.last ? Lines(c.first, *end.last) : "");
    // A lower bound only, as other threads may have run seeds beyond the end whose lines are not
    // written. An end at 516 from 0 needs at least 517 seeds run.
    EXPECT_GE(seedsRun, end.last ? *end.last - c.first + 1 : 0);
    EXPECT_EQ(end.writeError, 0);
}

// Ranges that end at kMaxSeed show that the sweep does not count past the last seed, and those of
// a single seed that threads left without work do no harm.
INSTANTIATE_TEST_SUITE_P(Ends, Sweep,
    testing::Values(Case { 0, 999, 4, Event::None, 0 }, Case { kMaxSeed - 999, kMaxSeed, 3, Event::None, 0 },
        Case { kMaxSeed, kMaxSeed, 2, Event::None, 0 }, Case { 0, 999, 4, Event::Failure, 517 },
        Case { 0, 999, 1, Event::Failure, 0 }, Case { 0, 999, 4, Event::OutOfMemory, 517 },
        Case { kMaxSeed - 99, kMaxSeed, 3, Event::OutOfMemory, kMaxSeed }, Case { 5, 5, 2, Event::OutOfMemory, 5 },
        Case { 0, kMaxSeed, 4, Event::Stop, 3000 }, Case { 1, kMaxSeed, 1, Event::Stop, 1 }),
    [](const testing::TestParamInfo<Case>& testCase) { return CaseName(testCase.param); });

struct ShortOfMemoryCase {
    std::string name;
    std::vector<bool> hasMemory; // each thread's, the calling thread's first
};

class ThreadsShortOfMemory : public testing::TestWithParam<ShortOfMemoryCase> {};

// A thread that starts but finds no memory leaves its seeds to the others: every seed is run once,
// the output is whole, and the sweep ends with a failure only where no thread had memory.
TEST_P(ThreadsShortOfMemory, LeaveTheirSeedsToTheThreadsThatHaveIt)
{
    const std::vector<bool>& hasMemory = GetParam().hasMemory;
    constexpr std::uint64_t kLast = 2999;
    // Counts the runs of each seed; atomic, since the works run on different threads.
    std::vector<std::atomic<int>> runs(kLast + 1);
    std::vector<SeedWork> works;
    // The flag is captured by value because the loop variable is gone after its turn, while the
    // works run later.
    for (const bool memory : hasMemory)
        works.push_back([&, memory](std::uint64_t seed, std::string& text) -> Result<void, RunFailure> {
            // Throws before the seed is counted, so a seed given up here and run by another thread
            // still counts once.
            if (!memory)
                throw std::bad_alloc();
            ++runs[seed];
            text += std::to_string(seed) + "\n";
            return {};
        });
    std::ostringstream out;
    std::atomic<std::uint64_t> seedsRun = 0;
    const std::atomic<bool> stop = false;
    const SweepEnd end = RunSeedSweep({ 0, kLast, 16 }, works, out, seedsRun, stop);

    if (std::ranges::find(hasMemory, true) == hasMemory.end()) {
        EXPECT_EQ(end.last, std::nullopt);
        ASSERT_FALSE(end.ran.Succeeded());
        EXPECT_EQ(end.ran.Error().message, "not enough memory to go on");
        EXPECT_EQ(end.ran.Error().status, 2);
        EXPECT_EQ(out.str(), "");
        return;
    }
    EXPECT_EQ(end.last, kLast);
    ASSERT_TRUE(end.ran.Succeeded()) << end.ran.Error().message;
    EXPECT_EQ(out.str(), Lines(0, kLast));
    // Exact here, unlike in a sweep cut short: the 3000 seeds are all run, and attempts that threw
    // are not counted.
    EXPECT_EQ(seedsRun, kLast + 1);
    for (std::uint64_t seed = 0; seed <= kLast; ++seed)
        ASSERT_EQ(runs[seed], 1) << "seed " << seed;
}

// The leading :: reaches the helper of CaseName.h, which the overload for Case in this namespace
// would otherwise hide.
INSTANTIATE_TEST_SUITE_P(Threads, ThreadsShortOfMemory,
    testing::Values(ShortOfMemoryCase { "the calling thread", { false, true, true, true } },
        ShortOfMemoryCase { "one helper", { true, true, false, true } },
        ShortOfMemoryCase { "all but the last helper", { false, false, false, true } },
        ShortOfMemoryCase { "all but the calling thread", { true, false, false, false } },
        ShortOfMemoryCase { "every thread", { false, false, false } }),
    [](const testing::TestParamInfo<ShortOfMemoryCase>& param) { return ::CaseName(param.param.name); });

} // namespace
