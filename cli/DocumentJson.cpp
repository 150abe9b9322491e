/*
 * Builds each JSON line by joining text, and asks the Tasks table for the parts that depend on the
 * demonstration: the document's mode picks one statistics function, while each task with a summary
 * may add a member of its own.
 */
#include "cli/DocumentJson.h"

#include "engine/CDapplixDoc.h"
#include "engine/Tasks.h"
#include "platform/core/JsonText.h"

namespace {

std::string JsonStatistics(const CDapplixDoc& document)
{
    for (const Task& task : Tasks())
        if (task.statistics && task.mode == document.Mode())
            return task.statistics(document);
    // An empty object keeps the line valid JSON when no task offers statistics for this mode.
    return "{}";
}

} // namespace

std::string DocumentJsonLine(const CDapplixDoc& document, const std::vector<std::uint64_t>& seeds)
{
    return "{\"mode\":" + std::to_string(document.Mode()) + ",\"caption\":" + JsonString(document.Caption())
        + ",\"maxCount\":" + std::to_string(document.MaxCount()) + ",\"data\":" + JsonIntegers(document.Data())
        + ",\"seeds\":" + JsonIntegers(seeds) + ",\"statistics\":" + JsonStatistics(document) + "}\n";
}

std::string SummaryJsonLine(const SweepSummary& summary, std::uint64_t first, std::uint64_t last)
{
    std::string json = "{\"first\":" + std::to_string(first) + ",\"last\":" + std::to_string(last);
    // Each part brings its own comma, so an empty one leaves no gap.
    for (const Task& task : Tasks())
        if (task.summary)
            if (const std::string part = task.summary->json(summary); !part.empty())
                json += "," + part;
    return json + "}\n";
}
