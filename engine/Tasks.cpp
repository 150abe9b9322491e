/*
 * Holds the constant table of tasks that ties a menu command and a run name to the functions that
 * show a task, report its statistics and summarise it over many seeds. For the two demonstrations,
 * a keep function takes the few numbers a summary needs out of a document and returns a callable
 * that adds them to a SweepSummary later; a matching function writes that summary as JSON. The
 * lookups at the end hand out pointers into the table.
 */
#include "engine/Tasks.h"

#include "engine/CDapplixDoc.h"
#include "engine/Commands.h"
#include "engine/LatticeDemonstration.h"
#include "engine/Statistics.h"
#include "engine/SweepSummary.h"
#include "platform/core/JsonText.h"

#include <algorithm>
#include <iterator>

namespace {

// Returns a complete JSON object for one run. The share of the period is computed from a constant,
// as this demonstration's number of draws doesn't depend on the seed.
std::string DistributionStatisticsJson(const CDapplixDoc& document)
{
    const DistributionStatistics s = DistributionStatisticsOf(document.BucketCounts());
    return "{\"chiSquare\":" + JsonNumber(s.chiSquare) + ",\"degreesOfFreedom\":" + JsonNumber(s.degreesOfFreedom)
        + ",\"pValue\":" + JsonNumber(s.pValue) + ",\"expectedPerBucket\":" + JsonNumber(s.expectedPerBucket)
        + ",\"periodShare\":" + JsonNumber(PeriodShare(kDistributionDraws)) + "}";
}

SummaryAddition KeepChiSquare(const CDapplixDoc& document)
{
    // The chi-square is computed now and captured by value, so the callable holds no reference to
    // the document and can run after the document has changed or gone.
    return [chiSquare = ChiSquareOf(document.BucketCounts())](
               SweepSummary& summary) { summary.AddChiSquare(chiSquare, 1); };
}

// Returns one named member without enclosing braces, to be placed inside a larger object; by
// itself it is not valid JSON.
std::string DistributionSummaryJson(const SweepSummary& summary)
{
    // An empty string stands for no seeds, and the caller has to allow for it when joining
    // members. Going on would divide by a seed count of zero.
    if (summary.DistributionSeeds() == 0)
        return {};
    const DistributionSummary s = summary.Distribution();
    return "\"distribution\":{\"seeds\":" + JsonCount(s.seeds) + ",\"ksStatistic\":" + JsonNumber(s.ksStatistic)
        + ",\"ksPValue\":" + JsonNumber(s.ksPValue) + ",\"shareBelow1Percent\":" + JsonNumber(s.shareBelow1Percent)
        + ",\"shareBelow5Percent\":" + JsonNumber(s.shareBelow5Percent) + ",\"meanChiSquare\":"
        + JsonNumber(s.meanChiSquare) + ",\"expectedChiSquare\":" + JsonNumber(s.expectedChiSquare)
        + ",\"pValueShares\":" + JsonNumbers(s.pValueShares) + "}";
}

// Unlike the distribution's, this share of the period varies from run to run, because the draws
// are worked out from the colouring's own outcome.
std::string ColouringStatisticsJson(const CDapplixDoc& document)
{
    const LasVegasOutcome colouring = document.Colouring();
    const LasVegasStatistics s = LasVegasStatisticsOf(colouring.total);
    return "{\"averageAttempts\":" + JsonNumber(s.averageAttempts) + ",\"expectedAttempts\":"
        + JsonNumber(s.expectedAttempts) + ",\"standardError\":" + JsonNumber(s.standardError)
        + ",\"z\":" + JsonNumber(s.z) + ",\"periodShare\":" + JsonNumber(PeriodShare(ColouringDraws(colouring))) + "}";
}

// The attempts alone: the cells play no part.
SummaryAddition KeepAttempts(const CDapplixDoc& document)
{
    const LasVegasOutcome colouring = document.Colouring();
    // Copies three integers, for the same independence from the document. AddLasVegas is left to
    // its default of one seed, so each call of the callable counts one more seed.
    return [total = colouring.total, fewest = colouring.fewest, most = colouring.most](
               SweepSummary& summary) { summary.AddLasVegas(total, fewest, most); };
}

// Follows the same contract as DistributionSummaryJson: a bare member, or an empty string when no
// seed has been coloured.
std::string ColouringSummaryJson(const SweepSummary& summary)
{
    if (summary.LasVegasSeeds() == 0)
        return {};
    const LasVegasSummary s = summary.LasVegas();
    // The seed count is a 128-bit integer, which std::to_string has no overload for, so it goes
    // through JsonCount; the attempt counts are plain ints. In zBins, edges has one entry more
    // than shares and normalShares.
    return "\"lasVegas\":{\"seeds\":" + JsonCount(s.seeds) + ",\"meanZ\":" + JsonNumber(s.meanZ)
        + ",\"standardDeviationZ\":" + JsonNumber(s.standardDeviationZ) + ",\"shareAbsZOver196\":"
        + JsonNumber(s.shareAbsZOver196) + ",\"fewestAttempts\":" + std::to_string(s.fewestAttempts)
        + ",\"mostAttempts\":" + std::to_string(s.mostAttempts) + ",\"zBins\":{\"edges\":" + JsonNumbers(s.zBins.edges)
        + ",\"shares\":" + JsonNumbers(s.zBins.shares) + ",\"normalShares\":" + JsonNumbers(s.zBins.normalShares)
        + "}}";
}

// The rows in the order of the Tasks menu. While either demonstration's menu item is highlighted
// the message pane stays empty.
constexpr Task kTasks[] = {
    { .command = ID_TASK_RANDOM_TEST,
        .idName = "ID_TASK_RANDOM_TEST",
        .menuText = "测试随机数分布",
        .runName = "random",
        .help = "test the distribution of random numbers",
        .prompt = "",
        .show = [](CDapplixDoc& document) { document.OnTaskRandomTest(); },
        .mode = MODE_DISTRIBUTION,
        .statistics = DistributionStatisticsJson,
        .summary = SummaryPart { .keep = KeepChiSquare,
            .json = DistributionSummaryJson,
            .walk = &WalkedRange::distribution,
            .runCost = 1,
            .walkCost = 13000,
            .inWholePeriod = true } },
    { .command = ID_TASK_LASVEGAS,
        .idName = "ID_TASK_LASVEGAS",
        .menuText = "拉斯维加斯算法着色",
        .runName = "lasvegas",
        .help = "Las Vegas algorithm colouring",
        .prompt = "",
        .show = [](CDapplixDoc& document) { document.OnTaskLasVegas(); },
        .mode = MODE_COLORING,
        .statistics = ColouringStatisticsJson,
        .summary = SummaryPart { .keep = KeepAttempts,
            .json = ColouringSummaryJson,
            .walk = &WalkedRange::lasVegas,
            .runCost = 11,
            .walkCost = 48000,
            .inWholePeriod = true } },
    { .command = ID_TASK_LATTICE,
        .idName = "ID_TASK_LATTICE",
        .menuText = "谱检验",
        .runName = "lattice",
        .help = "the spectral test: the lattice of successive values",
        .prompt = "对生成器做谱检验，显示相邻值落在的直线和平面\n谱检验",
        .show = ShowLattice,
        .mode = MODE_LATTICE,
        .statistics = LatticeStatistics,
        .takesLcg = true },
    // The command line summarises any range with --summary, so this one has no --run name.
    { .command = ID_TASK_WHOLE_PERIOD,
        .idName = "ID_TASK_WHOLE_PERIOD",
        .menuText = "测试整个周期",
        .runName = "",
        .help = "",
        .prompt = "从每一个起始状态测试两个演示，并显示整体检验结果（按Esc键取消）\n测试整个周期",
        .show = nullptr },
};

} // namespace

// The span views an array of static storage duration, so it and pointers to its rows stay valid
// while the program runs.
std::span<const Task> Tasks()
{
    return kTasks;
}

// The match is exact and case-sensitive: "lattice" finds its row, "Lattice" gives null.
const Task* TaskByRunName(std::string_view name)
{
    // Without the test for an empty name, "" would match the whole-period row, whose run name is
    // empty.
    const auto task
        = std::ranges::find_if(kTasks, [name](const Task& t) { return !name.empty() && t.runName == name; });
    // A failed search yields the pointer past the last row, which must not be dereferenced, so
    // callers get null instead.
    return task == std::end(kTasks) ? nullptr : task;
}

// This can also return the whole-period row, which TaskByRunName can't. Its `show` is null, so a
// caller must check that before calling it.
const Task* TaskByCommand(UINT command)
{
    // Compares the command field alone and stops at the first match, so commands need to be unique
    // in the table.
    const auto task = std::ranges::find(kTasks, command, &Task::command);
    return task == std::end(kTasks) ? nullptr : task;
}
