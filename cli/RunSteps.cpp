#include "cli/RunSteps.h"

#include "cli/DocumentJson.h"
#include "cli/FinishOutput.h"
#include "cli/HeadlessOptions.h"
#include "cli/ProgressBar.h"
#include "cli/SeedSweep.h"
#include "engine/CycleWalk.h"
#include "engine/SweepSummary.h"
#include "engine/Tasks.h"
#include "engine/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <iterator>
#include <limits>
#include <ostream>
#include <unistd.h>

namespace {

// The signals that stop a range after a whole seed instead of ending the program at once.
constexpr int kStopSignals[] = { SIGINT, SIGTERM, SIGHUP };

std::atomic<bool> stopAsked = false;
std::atomic<int> stopSignal = 0; // the first that came

void OnStopSignal(int signal)
{
    int none = 0;
    stopSignal.compare_exchange_strong(none, signal);
    stopAsked = true;
}

// While kept, the stop signals set `stopAsked`; one the caller ignores stays ignored, as a shell
// expects of its background jobs.
class StopSignals {
public:
    StopSignals()
    {
        stopAsked = false;
        stopSignal = 0;
        struct sigaction handler {};
        handler.sa_handler = OnStopSignal;
        // A write that waits for a reader goes on after the signal instead of failing.
        handler.sa_flags = SA_RESTART;
        sigemptyset(&handler.sa_mask);
        for (size_t i = 0; i < std::size(kStopSignals); ++i) {
            sigaction(kStopSignals[i], nullptr, &m_previous[i]);
            if (m_previous[i].sa_handler != SIG_IGN)
                sigaction(kStopSignals[i], &handler, nullptr);
        }
    }
    ~StopSignals()
    {
        for (size_t i = 0; i < std::size(kStopSignals); ++i)
            sigaction(kStopSignals[i], &m_previous[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction m_previous[std::size(kStopSignals)] {};
};

// Whether the seeds' runs draw: a summary's picture is drawn once, after them.
bool SeedsDraw(const HeadlessOptions& options)
{
    return !DrawsNothing(options) && !options.summary;
}

// As many seeds as make handing a block to a thread cost little, and few enough that a stop comes
// soon after it is asked for. A picture can take seconds: a stop then waits for one, not for a
// block of them.
std::uint64_t LargestBlock(const HeadlessOptions& options)
{
    return SeedsDraw(options) ? 1 : 256;
}

unsigned ThreadsFor(const HeadlessOptions& options)
{
    // Pictures are drawn on one thread: the font engine is not shared.
    if (SeedsDraw(options))
        return 1;
    const std::uint64_t jobs = options.jobs.value_or(UsableCores());
    return static_cast<unsigned>(std::min(jobs - 1, *options.lastSeed - *options.seed) + 1);
}

int RunOnce(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err)
{
    const std::unique_ptr<SeedRun> run = makeRun();
    if (const Result<void, RunFailure> ran = run->Run(options.seed); !ran.Succeeded()) {
        err << "dapplix: " << ran.Error().message << "\n";
        return ran.Error().status;
    }
    if (options.json)
        out << run->JsonLine();
    return 0;
}

// Each thread's summary on cache lines of its own: it changes with every seed.
struct alignas(64) ThreadSummary : SweepSummary {};

// One work per thread, each with a run of its own; a summary's results go to the thread's summary.
// A summary's seeds draw nothing, so their runs have no picture: pictures are drawn on one thread.
std::vector<SeedWork> MakeWorks(const HeadlessOptions& options, const SeedRunMaker& makeRun,
    std::vector<std::unique_ptr<SeedRun>>& runs, std::vector<ThreadSummary>& summaries)
{
    std::vector<SeedWork> works;
    for (SweepSummary& summary : summaries) {
        SeedRun& run = *runs.emplace_back(options.summary ? std::make_unique<SeedRun>(options) : makeRun());
        works.push_back([&options, &run, &summary](std::uint64_t seed, std::string& text) -> Result<void, RunFailure> {
            TRY(run.Run(seed));
            if (options.summary)
                run.AddTo(summary);
            else if (options.json)
                text += run.JsonLine();
            return {};
        });
    }
    return works;
}

// A bar on a terminal's standard error, unless the lines themselves go to that terminal and would
// break into it.
bool ShowsBar(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
{
    const bool linesOnTerminal = options.json && !options.summary && ProgressBar::IsTerminal(out);
    return ProgressBar::IsTerminal(err) && !linesOnTerminal;
}

std::string StopNote(int signal)
{
    return signal == SIGINT ? std::string("interrupted") : std::string("stopped by SIG") + sigabbrev_np(signal);
}

std::size_t Runs(const HeadlessOptions& options, UINT command)
{
    return static_cast<std::size_t>(std::ranges::count(options.steps, command, &HeadlessStep::command));
}

// A walk over the cycle, when every demonstration the steps run has one and it costs less than
// running each seed: the costs are the task table's.
bool WalkIsCheaper(const HeadlessOptions& options)
{
    if (!options.summary)
        return false;
    double runs = 0;
    double walk = 0;
    for (const Task& task : Tasks()) {
        const std::size_t times = Runs(options, task.command);
        if (times == 0)
            continue;
        if (!task.summary || !task.summary->walk)
            return false;
        runs += double(times) * task.summary->runCost;
        walk += task.summary->walkCost;
    }
    const double seeds = double(*options.lastSeed - *options.seed) + 1;
    return seeds * runs > walk;
}

// Prints the summary, and draws it when the steps export pictures.
int FinishSummary(const HeadlessOptions& options, const SeedRunMaker& makeRun, const SweepSummary& summary,
    std::uint64_t first, std::uint64_t last, std::ostream& out, std::ostream& err)
{
    if (!DrawsNothing(options))
        if (const Result<void, RunFailure> exported = makeRun()->ExportVerdict(summary, first, last);
            !exported.Succeeded()) {
            err << "dapplix: " << exported.Error().message << "\n";
            return exported.Error().status;
        }
    out << SummaryJsonLine(summary, first, last);
    return 0;
}

// The seeds of first..last that `share` of a walk stands for. All 2^64 seeds are one more than 64 bits
// count: at the end the bar shows one less.
std::uint64_t SeedsDoneAt(double share, std::uint64_t first, std::uint64_t last)
{
    const std::uint64_t span = last - first;
    if (share < 1)
        return static_cast<std::uint64_t>(share * (double(span) + 1));
    return span == std::numeric_limits<std::uint64_t>::max() ? span : span + 1;
}

// A walk covers no seed until it is done: a stop leaves no summary.
int WalkRange(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err)
{
    WalkedRange range { .first = *options.seed, .last = *options.lastSeed, .distribution = false, .lasVegas = false };
    for (const Task& task : Tasks())
        if (Runs(options, task.command) != 0)
            range.*task.summary->walk = true;
    std::atomic<std::uint64_t> seedsDone = 0;
    std::optional<ProgressBar> bar;
    if (ShowsBar(options, out, err))
        bar.emplace(STDERR_FILENO, range.first, range.last, seedsDone);
    const auto progress
        = [&seedsDone, &range](double share) { seedsDone = SeedsDoneAt(share, range.first, range.last); };
    std::optional<SweepSummary> summary;
    {
        const StopSignals catcher;
        summary
            = SummariseByWalk(range, static_cast<unsigned>(options.jobs.value_or(UsableCores())), progress, stopAsked);
    }
    bar.reset();
    if (!summary) {
        err << "dapplix: " << StopNote(stopSignal) << " before the summary was done\n";
        return 128 + stopSignal;
    }
    return FinishSummary(options, makeRun, *summary, range.first, range.last, out, err);
}

int RunRange(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err)
{
    if (WalkIsCheaper(options))
        return WalkRange(options, makeRun, out, err);

    const std::uint64_t first = *options.seed;
    const std::uint64_t last = *options.lastSeed;
    std::vector<std::unique_ptr<SeedRun>> runs;
    std::vector<ThreadSummary> summaries(ThreadsFor(options));
    std::vector<SeedWork> works = MakeWorks(options, makeRun, runs, summaries);
    const SweepRange range { first, last, LargestBlock(options) };

    std::atomic<std::uint64_t> seedsRun = 0;
    std::optional<ProgressBar> bar;
    if (ShowsBar(options, out, err))
        bar.emplace(STDERR_FILENO, first, last, seedsRun);
    SweepEnd end;
    {
        const StopSignals catcher;
        end = RunSeedSweep(range, works, out, seedsRun, stopAsked);
    }
    bar.reset();
    KeepWriteError(out, end.writeError);
    if (!end.ran.Succeeded()) {
        err << "dapplix: " << end.ran.Error().message << "\n";
        return end.ran.Error().status;
    }
    if (options.summary && end.last) {
        for (size_t i = 1; i < summaries.size(); ++i)
            summaries.front().Merge(summaries[i]);
        if (const int status = FinishSummary(options, makeRun, summaries.front(), first, *end.last, out, err))
            return status;
    }
    if (!stopAsked || end.last == last)
        return 0;
    if (!end.last)
        err << "dapplix: " << StopNote(stopSignal) << " before the first seed was done\n";
    else
        err << "dapplix: " << StopNote(stopSignal) << ": the output holds the seeds " << first << ".." << *end.last
            << "\n";
    return 128 + stopSignal;
}

} // namespace

int RunSteps(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err)
{
    return options.lastSeed ? RunRange(options, makeRun, out, err) : RunOnce(options, makeRun, out, err);
}
