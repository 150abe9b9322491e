/*
 * Replays the command line's steps on a single document, seed after seed, and hands on what each
 * run leaves. The document's clock is replaced by one that gives the run's seed and records every
 * reading. Run must come first: JsonLine and AddTo report its latest state, while ExportVerdict
 * overwrites the document with the range's result. The first step that fails ends a run, and its
 * exit status and message travel up unchanged.
 */
#include "cli/SeedRun.h"

#include "cli/DocumentJson.h"
#include "cli/Resource.h"
#include "engine/SweepSummary.h"

#include <algorithm>
#include <ctime>
#include <span>

namespace {

// The command's name, with its number; the number alone if it has none.
std::string CommandName(UINT command)
{
    if (const Task* task = TaskByCommand(command))
        return std::string(task->idName) + " (" + std::to_string(command) + ")";
    for (const auto& ids :
        { std::span<const ResourceId>(kResourceIds), std::span<const ResourceId>(kStandardResourceIds) })
        if (const auto named = std::ranges::find(ids, command, &ResourceId::id); named != ids.end())
            return std::string(named->name) + " (" + std::to_string(command) + ")";
    return std::to_string(command);
}

} // namespace

SeedRun::SeedRun(const HeadlessOptions& options, Exporter exporter) :
    m_options(options),
    m_exporter(std::move(exporter))
{
    // The clock holds `this`, so the object must stay where it is, which the deleted copy ensures.
    // Two commands that each read it once under seed 7 leave the readings 7, 7.
    m_document.SetClock([this] {
        m_clockReadings.push_back(m_seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));
        return m_clockReadings.back();
    });
    // Set once is enough: File › New leaves the generator alone.
    if (options.lcg)
        m_document.SetGenerator(*options.lcg);
}

Result<void, RunFailure> SeedRun::Run(std::optional<std::uint64_t> seed)
{
    using Ran = Result<void, RunFailure>;
    m_seed = seed;
    m_clockReadings.clear();
    m_kept.clear();
    // Also puts the histogram's scale back to 1; otherwise an earlier seed's largest count would
    // carry over.
    m_document.OnNewDocument();
    for (const HeadlessStep& step : m_options.steps) {
        if (step.IsExport()) {
            // A summary's picture is the whole range's, drawn once it is done.
            if (m_options.summary)
                continue;
            TRY(Export(seed ? ExportPathForSeed(step.exportPath, *seed) : step.exportPath));
            continue;
        }
        if (!m_document.OnCmdMsg(step.command, CN_COMMAND, nullptr, nullptr))
            return Ran::Failure({ 1, "command " + CommandName(step.command) + " has no handler" });
        // Kept at once, since the next command replaces the document's result.
        if (const Task* task = TaskByCommand(step.command); m_options.summary && task)
            KeepForTheSummary(*task);
    }
    return {};
}

Result<void, RunFailure> SeedRun::ExportVerdict(const SweepSummary& summary, std::uint64_t first, std::uint64_t last)
{
    // ShowVerdict leaves the shared array and the scale alone, so the last seed's are cleared
    // first.
    m_document.OnNewDocument();
    m_document.ShowVerdict(summary, first, last);
    for (const HeadlessStep& step : m_options.steps)
        if (step.IsExport())
            TRY(Export(step.exportPath));
    return {};
}

Result<void, RunFailure> SeedRun::Export(const std::string& path)
{
    const auto exported = m_exporter(path);
    if (!exported.Succeeded())
        return Result<void, RunFailure>::Failure({ 2, exported.Error() });
    return {};
}

// What the demonstration just run adds to the summary, in place of what an earlier run of it kept.
void SeedRun::KeepForTheSummary(const Task& task)
{
    if (!task.summary)
        return;
    SummaryAddition addition = task.summary->keep(m_document);
    // Steps 32772, 32774, 32772, if each keeps something, leave two entries, the first holding the
    // third step's addition.
    if (const auto kept = std::ranges::find(m_kept, task.command, &std::pair<UINT, SummaryAddition>::first);
        kept != m_kept.end())
        kept->second = std::move(addition);
    else
        m_kept.emplace_back(task.command, std::move(addition));
}

std::string SeedRun::JsonLine() const
{
    return DocumentJsonLine(m_document, m_clockReadings);
}

void SeedRun::AddTo(SweepSummary& summary) const
{
    // The seed's own summary first, which may need memory; the range's then takes it whole.
    SweepSummary seed;
    // If memory runs out here, the range's summary is still untouched, so another thread can run
    // this seed again without counting it twice.
    for (const auto& [command, addition] : m_kept)
        addition(seed);
    summary.AddSeed(seed);
}
