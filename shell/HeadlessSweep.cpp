/*
 * Runs the steps of the command line once, or for a whole range of seeds, and writes JSON lines or
 * a summary. RunSteps chooses by lastSeed. A range is either swept seed by seed, with one run and
 * one summary per thread, or, for a large summary, counted by a walk over the generator's cycle
 * when that costs less. Both ways can be stopped by Ctrl+C through the shared `interrupted` flag,
 * and both end in FinishSummary. FinishOutput comes last, since it settles the exit status.
 */
#include "shell/HeadlessSweep.h"

#include "engine/Commands.h"
#include "engine/CycleWalk.h"
#include "engine/SweepSummary.h"
#include "shell/DocumentJson.h"
#include "shell/ProgressBar.h"
#include "shell/SeedSweep.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <ostream>
#include <sched.h>
#include <thread>

namespace {

// Shared by the signal handler, which sets it, and the sweep or walk, which is handed it. It keeps
// its value after the catcher is gone, and RunRange still reads it then.
std::atomic<bool> interrupted = false;

void OnInterrupt(int)
{
    interrupted = true;
}

// Ctrl+C sets `interrupted` while it is kept.
class InterruptCatcher {
public:
    // Clears the flag, so an interrupt from earlier work does not stop the new one. The destructor
    // puts the previous handler back, so outside the catcher's scope Ctrl+C acts as it did before.
    InterruptCatcher() : m_previous(std::signal(SIGINT, OnInterrupt)) { interrupted = false; }
    ~InterruptCatcher() { std::signal(SIGINT, m_previous); }
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

private:
    void (*m_previous)(int);
};

// The cores this process may run on.
unsigned UsableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
    // hardware_concurrency may return 0 when the number is not known, hence the lower bound of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ThreadsFor(const HeadlessOptions& options)
{
    // Pictures are drawn on one thread: the font engine is not shared.
    if (std::ranges::any_of(options.steps, &HeadlessStep::IsExport))
        return 1;
    const std::uint64_t seeds = *options.lastSeed - *options.seed;
    return static_cast<unsigned>(std::min<std::uint64_t>(options.jobs.value_or(UsableCores()), seeds + 1));
}

int RunOnce(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err)
{
    const std::unique_ptr<SeedRun> run = makeRun();
    // The seed may be empty here, and it is passed on as it is. A failure is reported before any
    // JSON is written.
    if (const std::optional<RunFailure> failure = run->Run(options.seed)) {
        err << "dapplix: " << failure->message << "\n";
        return failure->status;
    }
    if (options.json)
        out << run->JsonLine();
    return 0;
}

// Each thread's summary on cache lines of its own: it changes with every seed.
struct alignas(64) ThreadSummary : SweepSummary {};

// One work per thread, each with a run of its own; a summary's results go to the thread's summary.
std::vector<SeedWork> MakeWorks(const HeadlessOptions& options, const SeedRunMaker& makeRun,
    std::vector<std::unique_ptr<SeedRun>>& runs, std::vector<ThreadSummary>& summaries)
{
    std::vector<SeedWork> works;
    // Each work keeps references to the options, its run and its summary, so all three must
    // outlive the works, and the summaries vector must not grow afterwards. The runs vector may
    // grow while this loop fills it: its elements are pointers, and the runs they own do not move.
    for (SweepSummary& summary : summaries) {
        SeedRun& run = *runs.emplace_back(makeRun());
        works.push_back([&options, &run, &summary](std::uint64_t seed, std::string& text) {
            std::optional<RunFailure> failure = run.Run(seed);
            if (failure)
                return failure;
            // Reached only after a successful run, so a failed seed adds nothing. With --summary
            // the text stays empty, even if --json is given too.
            if (options.summary)
                run.AddTo(summary);
            else if (options.json)
                text += run.JsonLine();
            return failure;
        });
    }
    return works;
}

// A bar on a terminal's standard error, unless the lines themselves go to that terminal and would
// break into it.
std::optional<ProgressBar> BarFor(const HeadlessOptions& options, std::ostream& out, std::ostream& err, double total)
{
    const bool linesOnTerminal = options.json && !options.summary && ProgressBar::IsTerminal(out);
    if (!ProgressBar::IsTerminal(err) || linesOnTerminal)
        return std::nullopt;
    return std::optional<ProgressBar>(std::in_place, err, total);
}

std::size_t Runs(const HeadlessOptions& options, UINT command)
{
    return static_cast<std::size_t>(std::ranges::count(options.steps, command, &HeadlessStep::command));
}

// What a seed's commands and a walk over the cycle cost, in runs of the distribution (measured in
// bench/, see bench/RESULTS.md).
constexpr double kLasVegasRunCost = 11;
constexpr double kDistributionWalkCost = 13000;
constexpr double kLasVegasWalkCost = 48000;

// Compares the cost of running every seed with that of a walk, whose cost here does not depend on
// the number of seeds. One distribution per seed favours the walk from 13001 seeds, one colouring
// from 4364 (4364 * 11 = 48004, above 48000), and both together from 5084 (5084 * 12 = 61008,
// above 61000). With neither command both sides are 0 and the answer is false.
bool WalkIsCheaper(const HeadlessOptions& options)
{
    // All 2^64 seeds are one more than a summary counts.
    if (!options.summary || *options.lastSeed - *options.seed == std::numeric_limits<std::uint64_t>::max())
        return false;
    const double distributions = double(Runs(options, ID_TASK_RANDOM_TEST));
    const double colourings = double(Runs(options, ID_TASK_LASVEGAS));
    const double seeds = double(*options.lastSeed - *options.seed) + 1;
    const double walk = (distributions > 0 ? kDistributionWalkCost : 0) + (colourings > 0 ? kLasVegasWalkCost : 0);
    return seeds * (distributions + colourings * kLasVegasRunCost) > walk;
}

bool Exports(const HeadlessOptions& options)
{
    return std::ranges::any_of(options.steps, &HeadlessStep::IsExport);
}

// Prints the summary, and draws it when the steps export pictures.
int FinishSummary(const HeadlessOptions& options, const SeedRunMaker& makeRun, const SweepSummary& summary,
    std::uint64_t first, std::uint64_t last, std::ostream& out, std::ostream& err)
{
    // The picture comes first, so if it cannot be written no summary line is printed either.
    if (Exports(options))
        if (const std::optional<RunFailure> failure = makeRun()->ExportVerdict(summary, first, last)) {
            err << "dapplix: " << failure->message << "\n";
            return failure->status;
        }
    out << SummaryJsonLine(summary, first, last);
    return 0;
}

int WalkRange(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err)
{
    const WalkedRange range { *options.seed, *options.lastSeed, Runs(options, ID_TASK_RANDOM_TEST) != 0,
        Runs(options, ID_TASK_LASVEGAS) != 0 };
    // Cannot wrap to 0, because WalkIsCheaper turns down the one range that holds 2^64 seeds.
    const std::uint64_t seeds = range.last - range.first + 1;
    std::optional<ProgressBar> bar = BarFor(options, out, err, double(seeds));
    const auto progress = [&bar, seeds](double share) {
        // A share of 1 is handled apart because a double holds large counts only roughly: the
        // largest 64-bit count rounds up to 2^64, which does not fit back into the integer.
        if (bar)
            bar->Update(share == 1 ? seeds : static_cast<std::uint64_t>(share * double(seeds)));
    };
    std::optional<SweepSummary> summary;
    {
        const InterruptCatcher catcher;
        summary = SummariseByWalk(range, options.jobs.value_or(UsableCores()), progress, interrupted);
    }
    // The bar is taken down before anything else is written, so that messages and the summary do
    // not run into it.
    bar.reset();
    // An interrupted walk has no partial result to show, unlike the sweep in RunRange, which can
    // still summarise the seeds it finished.
    if (!summary) {
        err << "dapplix: interrupted before the summary was done\n";
        return 130;
    }
    return FinishSummary(options, makeRun, *summary, range.first, range.last, out, err);
}

int RunRange(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err)
{
    if (WalkIsCheaper(options))
        return WalkRange(options, makeRun, out, err);

    const std::uint64_t first = *options.seed;
    const std::uint64_t last = *options.lastSeed;
    // The runs and summaries are declared before the works that refer to them, so they are
    // destroyed after them.
    std::vector<std::unique_ptr<SeedRun>> runs;
    std::vector<ThreadSummary> summaries(ThreadsFor(options));
    std::vector<SeedWork> works = MakeWorks(options, makeRun, runs, summaries);

    std::optional<ProgressBar> bar = BarFor(options, out, err, double(last - first) + 1);
    const std::function<void(std::uint64_t)> progress = [&bar](std::uint64_t done) {
        if (bar)
            bar->Update(done);
    };
    SweepEnd end;
    {
        const InterruptCatcher catcher;
        end = RunSeedSweep(first, last, works, out, progress, interrupted);
    }
    bar.reset();
    if (end.failure) {
        err << "dapplix: " << end.failure->message << "\n";
        return end.failure->status;
    }
    if (options.summary && end.done != 0) {
        // Merging waits until the sweep has returned; until then each summary belongs to its own
        // thread. The first one collects the others.
        for (size_t i = 1; i < summaries.size(); ++i)
            summaries.front().Merge(summaries[i]);
        // After an interrupt this covers only the seeds that were done: starting at 10 with 4
        // done, the summary is for 10 to 13.
        if (const int status
            = FinishSummary(options, makeRun, summaries.front(), first, first + end.done - 1, out, err))
            return status;
    }
    // An interrupt that comes after the last seed changes nothing: for seeds 3 to 5 with 3 done, 2
    // equals 2 and the status is 0.
    if (!interrupted || end.done - 1 == last - first)
        return 0;
    if (end.done == 0)
        err << "dapplix: interrupted before the first seed was done\n";
    else
        err << "dapplix: interrupted: the output holds the seeds " << first << ".." << first + end.done - 1 << "\n";
    return 130;
}

} // namespace

// A range needs both ends; ReadSeeds sets seed along with lastSeed, and the functions for a range
// read both without asking again.
int RunSteps(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err)
{
    return options.lastSeed ? RunRange(options, makeRun, out, err) : RunOnce(options, makeRun, out, err);
}

int FinishOutput(int status, std::ostream& out, std::ostream& err)
{
    // The flush forces buffered text out while a failure can still change the exit status.
    // Clearing errno beforehand keeps an unrelated earlier error out of the message.
    errno = 0;
    out.flush();
    if (!out) {
        const std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
        err << "dapplix: cannot write to standard output" << reason << "\n";
        return 2;
    }
    return status;
}
