#pragma once
// The command line's steps on one document, for one seed at a time: what one run of the program
// does, repeated. Each run starts from File › New.
#include "cli/HeadlessOptions.h"
#include "engine/CDapplixDoc.h"
#include "engine/Tasks.h"
#include "platform/core/Result.h"
#include "platform/core/WholeFile.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SweepSummary;

struct RunFailure {
    int status;          // the process's exit status
    std::string message; // one line, without the program's name
};

class SeedRun {
public:
    // Writes the document's picture to a file: the file's stamp, or one line naming the problem.
    using Exporter = std::function<Result<FileStamp, std::string>(const std::string& path)>;

    // The steps of `options`, which must outlive the run; exports need an exporter.
    explicit SeedRun(const HeadlessOptions& options, Exporter exporter = {});
    virtual ~SeedRun() = default;
    SeedRun(const SeedRun&) = delete;
    SeedRun& operator=(const SeedRun&) = delete;

    CDapplixDoc& Document() { return m_document; }

    // Runs every step with `seed` as each command's clock reading, the real clock when there is none.
    Result<void, RunFailure> Run(std::optional<std::uint64_t> seed);

    // The document as one line of JSON, with the clock readings of the last run.
    std::string JsonLine() const;
    // Adds the last run's results to a summary: each demonstration once, as the seed gives it.
    void AddTo(SweepSummary& summary) const;
    // Shows the summary of the seeds first..last and writes it to every export's file.
    Result<void, RunFailure> ExportVerdict(const SweepSummary& summary, std::uint64_t first, std::uint64_t last);

private:
    Result<void, RunFailure> Export(const std::string& path);
    void KeepForTheSummary(const Task& task);

    const HeadlessOptions& m_options;
    Exporter m_exporter;
    CDapplixDoc m_document;
    std::optional<std::uint64_t> m_seed;
    std::vector<std::uint64_t> m_clockReadings;
    std::vector<std::pair<UINT, SummaryAddition>> m_kept; // by command: each demonstration's last run
};
