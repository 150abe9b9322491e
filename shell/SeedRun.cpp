/*
 * Carries out the steps of the options on one document, for one seed after another. Run clears
 * what the last seed left, sends each command to the document and exports where a step asks for
 * it; JsonLine and AddTo then read the state it left, so they belong between one Run and the next.
 * ExportVerdict uses the same document for the picture of a whole range.
 */
#include "shell/SeedRun.h"

#include "engine/SweepSummary.h"
#include "engine/Tasks.h"
#include "shell/DocumentJson.h"
#include "shell/Resource.h"

#include <algorithm>
#include <ctime>
#include <span>

namespace {

// The command's name, with its number; the number alone if it has none.
std::string CommandName(UINT command)
{
    for (const Task& task : Tasks())
        if (task.command == command)
            return std::string(task.idName) + " (" + std::to_string(command) + ")";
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
    // The document's clock answers with the seed, or the real time when there is none, and each
    // reading is kept for JsonLine. The lambda holds this, so the object must stay where it was
    // built.
    m_document.SetClock([this] {
        m_clockReadings.push_back(m_seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));
        return m_clockReadings.back();
    });
}

Result<void, RunFailure> SeedRun::Run(std::optional<std::uint64_t> seed)
{
    using Ran = Result<void, RunFailure>;
    // Set before OnNewDocument, so that a clock reading taken there would already get this seed.
    m_seed = seed;
    m_clockReadings.clear();
    m_counts.reset();
    m_colouring.reset();
    m_document.OnNewDocument();
    for (const HeadlessStep& step : m_options.steps) {
        if (step.IsExport()) {
            // A summary's picture is the whole range's, drawn once it is done.
            if (m_options.summary)
                continue;
            if (Ran exported = Export(seed ? ExportPathForSeed(step.exportPath, *seed) : step.exportPath);
                !exported.Succeeded())
                return exported;
            continue;
        }
        if (!m_document.OnCmdMsg(step.command, CN_COMMAND, nullptr, nullptr))
            return Ran::Failure({ 1, "command " + CommandName(step.command) + " has no handler" });
        // Done after each command, since the next one may change the mode. A later picture of the
        // same kind replaces the earlier one.
        if (m_options.summary)
            KeepForTheSummary();
    }
    return {};
}

Result<void, RunFailure> SeedRun::ExportVerdict(const SweepSummary& summary, std::uint64_t first, std::uint64_t last)
{
    m_document.OnNewDocument();
    m_document.ShowVerdict(summary, first, last);
    // Only the export steps count here, and their paths are used as given because the picture
    // belongs to no single seed.
    for (const HeadlessStep& step : m_options.steps)
        if (step.IsExport())
            if (Result<void, RunFailure> exported = Export(step.exportPath); !exported.Succeeded())
                return exported;
    return {};
}

Result<void, RunFailure> SeedRun::Export(const std::string& path)
{
    const auto exported = m_exporter(path);
    if (!exported.Succeeded())
        return Result<void, RunFailure>::Failure({ 2, exported.Error() });
    return {};
}

// What the command just run shows, by the kind of picture it left.
void SeedRun::KeepForTheSummary()
{
    // Any other mode keeps nothing, so AddTo may pass on an empty value for either kind.
    if (m_document.Mode() == MODE_DISTRIBUTION) {
        m_counts.emplace();
        std::ranges::copy(m_document.BucketCounts(), m_counts->begin());
    } else if (m_document.Mode() == MODE_COLORING) {
        m_colouring = m_document.Colouring();
    }
}

std::string SeedRun::JsonLine() const
{
    return DocumentJsonLine(m_document, m_clockReadings);
}

void SeedRun::AddTo(SweepSummary& summary) const
{
    summary.AddSeed(m_counts, m_colouring);
}
