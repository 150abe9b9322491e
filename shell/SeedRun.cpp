#include "shell/SeedRun.h"

#include "engine/SweepSummary.h"
#include "shell/DocumentJson.h"

#include <algorithm>
#include <ctime>

SeedRun::SeedRun(const HeadlessOptions& options, Exporter exporter) :
    m_options(options),
    m_exporter(std::move(exporter))
{
    m_document.SetClock([this] {
        m_clockReadings.push_back(m_seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));
        return m_clockReadings.back();
    });
}

std::optional<RunFailure> SeedRun::Run(std::optional<std::uint64_t> seed)
{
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
            if (std::optional<RunFailure> failure
                = Export(seed ? ExportPathForSeed(step.exportPath, *seed) : step.exportPath))
                return failure;
            continue;
        }
        if (!m_document.OnCmdMsg(step.command, CN_COMMAND, nullptr, nullptr))
            return RunFailure { 1, "command " + std::to_string(step.command) + " has no handler" };
        if (m_options.summary)
            KeepForTheSummary();
    }
    return std::nullopt;
}

std::optional<RunFailure> SeedRun::ExportVerdict(const SweepSummary& summary, std::uint64_t first, std::uint64_t last)
{
    m_document.OnNewDocument();
    m_document.ShowVerdict(summary, first, last);
    for (const HeadlessStep& step : m_options.steps)
        if (step.IsExport())
            if (std::optional<RunFailure> failure = Export(step.exportPath))
                return failure;
    return std::nullopt;
}

std::optional<RunFailure> SeedRun::Export(const std::string& path)
{
    const auto exported = m_exporter(path);
    if (!exported.Succeeded())
        return RunFailure { 2, exported.Error() };
    return std::nullopt;
}

// What the command just run shows, by the kind of picture it left.
void SeedRun::KeepForTheSummary()
{
    if (m_document.m_nMode == MODE_DISTRIBUTION) {
        m_counts.emplace();
        std::ranges::copy(m_document.BucketCounts(), m_counts->begin());
    } else if (m_document.m_nMode == MODE_COLORING) {
        m_colouring = LasVegasOutcome { {}, m_document.TotalAttempts(), m_document.FewestAttempts(),
            m_document.MostAttempts() };
    }
}

std::string SeedRun::JsonLine() const
{
    return DocumentJsonLine(m_document, m_clockReadings);
}

void SeedRun::AddTo(SweepSummary& summary) const
{
    if (m_counts)
        summary.AddDistribution(*m_counts);
    if (m_colouring)
        summary.AddLasVegas(m_colouring->total, m_colouring->fewest, m_colouring->most);
}
