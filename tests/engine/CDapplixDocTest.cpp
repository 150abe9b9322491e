/*
 * Drives the document through its commands and checks the picture they leave. Fixture joins a
 * document to a view that counts its updates and to a clock the test sets, so a command runs from
 * a known seed. The expected numbers belong to fixed seeds, and many checks are about state that
 * outlives a command: the 200 values, the mode, the caption and the scale, which the next command
 * overwrites or keeps and File › New resets. Other tests write the values directly through
 * DocumentContents or go through the task table row by row.
 */
#include "engine/CDapplixDoc.h"
#include "engine/Commands.h"
#include "engine/Tasks.h"
#include "platform/core/CArchive.h"
#include "tests/support/CountingView.h"
#include "tests/support/DocumentContents.h"
#include "tests/support/PrintCString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <span>
#include <sstream>

namespace {

// A fresh document with a view, reset as File › New does, whose clock reads `seed`.
struct Fixture {
    explicit Fixture(std::uint64_t seed = 0)
    {
        document.AddView(&view);
        // The clock reads the member at each call, so a test can change clockReading between two
        // commands. It holds this, so a Fixture must stay where it was made: a copy's document
        // would read the clock of the original.
        document.SetClock([this] { return clockReading; });
        clockReading = seed;
        document.OnNewDocument();
    }

    // Sends the command through the route the menu uses: the view, then its document.
    void Send(UINT command) { ASSERT_TRUE(view.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr)); }

    // Reads through Cell, not Data, so that comparing rows also checks how a row and a column map
    // to a value.
    std::array<int, 10> Row(int r) const
    {
        std::array<int, 10> row {};
        for (int c = 0; c < 10; ++c)
            row[static_cast<size_t>(c)] = document.Cell(r, c);
        return row;
    }

    CDapplixDoc document;
    CountingView view;
    std::uint64_t clockReading = 0;
};

// Adds the values from first to last, both included: 103 to 199 is 97 values.
int Sum(const CDapplixDoc& document, int first, int last)
{
    const std::span<const int> data = document.Data();
    return std::accumulate(data.begin() + first, data.begin() + last + 1, 0);
}

TEST(CDapplixDoc, ResetState)
{
    Fixture f;
    // Spoils the values, the scale and the mode behind the document's back, so that the checks
    // below see the reset and not merely the state a new document starts with.
    DocumentContents(f.document).data[17] = 5;
    DocumentContents(f.document).maxCount = 80;
    DocumentContents(f.document).mode = MODE_COLORING;
    ASSERT_TRUE(f.document.OnNewDocument());
    EXPECT_EQ(f.document.Caption(), CString(u"请在任务菜单中选择演示"));
    EXPECT_EQ(f.document.Mode(), MODE_NONE);
    EXPECT_EQ(f.document.MaxCount(), 1);
    EXPECT_EQ(Sum(f.document, 0, 199), 0);
    // With the sum at 0 and no value above 0, none can be below 0 either, so all 200 are zero.
    EXPECT_EQ(*std::ranges::max_element(f.document.Data()), 0);
}

TEST(CDapplixDoc, DocumentNeverResetIsStillDrawable)
{
    CDapplixDoc document;
    // The one difference from a document that was reset, which has the caption asking for a
    // demonstration; the rest must match without OnNewDocument.
    EXPECT_TRUE(document.Caption().IsEmpty());
    EXPECT_EQ(document.Mode(), MODE_NONE);
    EXPECT_EQ(document.MaxCount(), 1);
    EXPECT_EQ(*std::ranges::max_element(document.Data()), 0);
    EXPECT_EQ(*std::ranges::min_element(document.Data()), 0);
}

struct DistributionCase {
    std::uint64_t seed;
    // The index of the fullest bucket; the counts of the fullest and the emptiest follow.
    int fullest;
    int fullestCount;
    int emptiestCount;
    std::array<int, 10> first10;
    friend void PrintTo(const DistributionCase& c, std::ostream* out) { *out << "seed " << c.seed; }
};

class DistributionTest : public testing::TestWithParam<DistributionCase> {};

TEST_P(DistributionTest, WorkedSeedRightAfterReset)
{
    const DistributionCase& c = GetParam();
    Fixture f(c.seed);
    f.Send(ID_TASK_RANDOM_TEST);
    const CDapplixDoc& d = f.document;
    EXPECT_EQ(d.Mode(), MODE_DISTRIBUTION);
    EXPECT_EQ(d.Caption(), CString(u"随机序列的分布情况："));
    // The command makes 10000 draws into 200 buckets, 50 each on average, and loses none.
    EXPECT_EQ(Sum(d, 0, 199), 10000);
    const auto counts = d.BucketCounts();
    // max_element gives the first of equal maxima, so the expected index is the lowest one where
    // buckets tie.
    EXPECT_EQ(std::ranges::max_element(counts) - counts.begin(), c.fullest);
    EXPECT_EQ(*std::ranges::max_element(counts), c.fullestCount);
    EXPECT_EQ(*std::ranges::min_element(counts), c.emptiestCount);
    EXPECT_TRUE(std::ranges::equal(counts.first<10>(), c.first10));
    // The scale was 1 after the reset, so the first distribution raises it to its own fullest
    // count.
    EXPECT_EQ(d.MaxCount(), c.fullestCount);
    EXPECT_EQ(f.view.updates, 1);
    EXPECT_FALSE(d.IsModified());
}

INSTANTIATE_TEST_SUITE_P(Seeds, DistributionTest,
    testing::Values(DistributionCase { 0, 133, 73, 32, { 56, 57, 63, 33, 50, 46, 46, 50, 37, 57 } },
        DistributionCase { 1000000000, 121, 68, 34, { 47, 64, 44, 49, 56, 52, 50, 48, 40, 51 } }),
    [](const testing::TestParamInfo<DistributionCase>& testCase) {
        return "Seed" + std::to_string(testCase.param.seed);
    });

TEST(CDapplixDoc, DistributionEmptiestBucketsOfSeed1000000000)
{
    Fixture f(1000000000);
    f.Send(ID_TASK_RANDOM_TEST);
    // Three buckets tie at the minimum of 34, which the table above gives only as a count.
    for (const int bucket : { 144, 161, 184 })
        EXPECT_EQ(f.document.BucketCount(bucket), 34) << bucket;
    // Without a command the bucket is empty, so the 32 below comes from the run.
    EXPECT_EQ(Fixture(0).document.BucketCount(167), 0);
    Fixture zero(0);
    zero.Send(ID_TASK_RANDOM_TEST);
    EXPECT_EQ(zero.document.BucketCount(167), 32);
}

TEST(CDapplixDoc, MaxCountIsNeverLoweredByACommandOnlyByNew)
{
    Fixture f(0);
    f.Send(ID_TASK_RANDOM_TEST);
    EXPECT_EQ(f.document.MaxCount(), 73);
    f.clockReading = 1000000000;
    f.Send(ID_TASK_RANDOM_TEST);
    // The second seed's fullest bucket holds 68, less than the 73 of the first, so the scale has
    // to stay at 73.
    EXPECT_EQ(*std::ranges::max_element(f.document.BucketCounts()), 68);
    EXPECT_EQ(f.document.MaxCount(), 73);
    f.Send(ID_TASK_LASVEGAS);
    EXPECT_EQ(f.document.MaxCount(), 73);
    f.document.OnNewDocument();
    EXPECT_EQ(f.document.MaxCount(), 1);
    f.Send(ID_TASK_RANDOM_TEST);
    // With the scale back at 1, the same seed that could not lower it now sets it to 68.
    EXPECT_EQ(f.document.MaxCount(), 68);
}

TEST(CDapplixDoc, OnlyTheLow32BitsOfTheClockReachTheGenerator)
{
    Fixture low(5);
    // 2^32 + 5 differs from 5 only above the low 32 bits, so both documents must show the same
    // values.
    Fixture high((std::uint64_t { 1 } << 32) + 5);
    low.Send(ID_TASK_RANDOM_TEST);
    high.Send(ID_TASK_RANDOM_TEST);
    EXPECT_TRUE(std::ranges::equal(low.document.Data(), high.document.Data()));
}

// A chosen seed stands in for the clock until the clock is chosen again, across File › New; the
// picture's seed is the reading that made what is shown, and none once File › New clears it.
TEST(CDapplixDoc, AChosenSeedStandsInForTheClockAcrossNew)
{
    // Its own clock reads 100, unlike the chosen seed, so the checks can tell which of the two a
    // run used.
    Fixture chosen(100);
    Fixture clock(424242);
    clock.Send(ID_TASK_LASVEGAS);
    chosen.document.ChooseSeed(424242);
    ASSERT_TRUE(chosen.document.OnNewDocument());
    chosen.Send(ID_TASK_LASVEGAS);
    EXPECT_TRUE(std::ranges::equal(chosen.document.Data(), clock.document.Data()));
    EXPECT_EQ(chosen.document.PictureSeed(), std::optional<std::uint64_t>(424242));
    EXPECT_EQ(clock.document.PictureSeed(), std::optional<std::uint64_t>(424242));

    ASSERT_TRUE(chosen.document.OnNewDocument());
    EXPECT_EQ(chosen.document.PictureSeed(), std::nullopt);
    EXPECT_EQ(chosen.document.ChosenSeed(), std::optional<std::uint64_t>(424242));
    // Choosing no seed brings the clock back, and the next run is made from its reading of 100.
    chosen.document.ChooseSeed(std::nullopt);
    chosen.Send(ID_TASK_RANDOM_TEST);
    EXPECT_EQ(chosen.document.PictureSeed(), std::optional<std::uint64_t>(100));
}

TEST(CDapplixDoc, SameClockSecondGivesTheSameResultAndNothingAccumulates)
{
    Fixture f(777);
    f.Send(ID_TASK_LASVEGAS);
    std::array<int, 200> first {};
    // Data is a view of the document's own values, so the first result is copied before the second
    // run writes over it.
    std::ranges::copy(f.document.Data(), first.begin());
    f.Send(ID_TASK_LASVEGAS);
    EXPECT_TRUE(std::ranges::equal(f.document.Data(), first));
    f.Send(ID_TASK_RANDOM_TEST);
    f.Send(ID_TASK_RANDOM_TEST);
    // Two runs in a row still give 10000, not 20000: each starts its counts from zero.
    EXPECT_EQ(Sum(f.document, 0, 199), 10000);
    EXPECT_EQ(f.view.updates, 4);
}

TEST(CDapplixDoc, LasVegasSeed0)
{
    Fixture f(0);
    f.Send(ID_TASK_LASVEGAS);
    const CDapplixDoc& d = f.document;
    EXPECT_EQ(d.Mode(), MODE_COLORING);
    EXPECT_EQ(d.Caption(), CString(u"利用拉斯维加斯随机算法的着色情况(最后一次的情况)："));
    const LasVegasOutcome colouring = d.Colouring();
    EXPECT_EQ(colouring.total, 10219);
    EXPECT_EQ(colouring.fewest, 1);
    EXPECT_EQ(colouring.most, 3);
    // The grid takes the values 0 to 99; from 103 on a colouring leaves only zeros.
    EXPECT_EQ(Sum(d, 103, 199), 0);
    const std::array<std::array<int, 10>, 10> grid = { {
        { 0, 0, 1, 1, 1, 0, 0, 0, 1, 0 },
        { 1, 0, 1, 1, 1, 1, 1, 0, 1, 1 },
        { 1, 1, 0, 1, 1, 0, 0, 0, 1, 1 },
        { 0, 1, 1, 0, 1, 1, 0, 0, 0, 1 },
        { 0, 0, 0, 1, 0, 0, 0, 0, 1, 1 },
        { 0, 0, 0, 1, 0, 1, 0, 0, 0, 1 },
        { 1, 0, 0, 0, 1, 1, 0, 1, 1, 0 },
        { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0 },
        { 0, 1, 1, 1, 0, 0, 0, 0, 1, 0 },
        { 0, 0, 1, 0, 1, 0, 0, 1, 1, 1 },
    } };
    // Checks the grid by two ways, cell by cell through the document and as a slice of the record,
    // which holds row r at 10 * r to 10 * r + 9.
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(f.Row(r), grid[static_cast<size_t>(r)]) << "row " << r;
        EXPECT_TRUE(std::ranges::equal(
            std::span(colouring.cells).subspan(static_cast<size_t>(r) * 10, 10), grid[static_cast<size_t>(r)]))
            << "row " << r << " of the record";
    }
    EXPECT_TRUE(d.IsColouringValid());
    EXPECT_EQ(f.view.updates, 1);
}

TEST(CDapplixDoc, LasVegasSeed1497635NeedsFourAttemptsOnce)
{
    Fixture f(1497635);
    f.Send(ID_TASK_LASVEGAS);
    const LasVegasOutcome colouring = f.document.Colouring();
    EXPECT_EQ(colouring.total, 10236);
    EXPECT_EQ(colouring.fewest, 1);
    // One more than the 3 of seed 0, and the most that any seed of the whole period needs.
    EXPECT_EQ(colouring.most, 4);
}

TEST(CDapplixDoc, LasVegasAfterDistributionClearsTheTailAndKeepsTheScale)
{
    Fixture f(0);
    f.Send(ID_TASK_RANDOM_TEST);
    f.Send(ID_TASK_LASVEGAS);
    // The distribution before it filled buckets up to 199, so zeros here show that the colouring
    // clears what it does not use.
    EXPECT_EQ(Sum(f.document, 103, 199), 0);
    EXPECT_EQ(f.document.MaxCount(), 73);
    EXPECT_EQ(f.document.Mode(), MODE_COLORING);
    f.Send(ID_TASK_RANDOM_TEST);
    // Going back must not count on top of the colouring's values, or the sum would pass 10000.
    EXPECT_EQ(Sum(f.document, 0, 199), 10000);
}

struct ColoringCase {
    const char* name;
    std::array<int, 100> cells;
    bool valid;
};

// As a row has ten cells, an even number, each row reads 0, 1, 0, 1 and so on, while each column
// holds a single value. Rows are mixed and columns are not, which tells a test of rows from one of
// columns.
std::array<int, 100> Alternating()
{
    std::array<int, 100> cells {};
    for (size_t k = 0; k < cells.size(); ++k)
        cells[k] = static_cast<int>(k % 2);
    return cells;
}

// Works on its own copy, so the caller's cells stay as they were; row 9 is cells 90 to 99.
std::array<int, 100> WithRow(std::array<int, 100> cells, int row, int value)
{
    std::fill_n(cells.begin() + 10 * row, 10, value);
    return cells;
}

std::array<int, 100> WithColumn(std::array<int, 100> cells, int column, int value)
{
    for (int r = 0; r < 10; ++r)
        cells[static_cast<size_t>(10 * r + column)] = value;
    return cells;
}

// A task the command line runs has only the document to run on; its run leaves a picture of its own.
TEST(CDapplixDoc, EveryTaskWithARunNameIsTheDocumentsToRun)
{
    for (const Task& task : Tasks()) {
        if (task.runName.empty())
            continue;
        Fixture f(7);
        AFX_CMDHANDLERINFO handler;
        // As in MFC, passing a handler info asks who would handle the command without running it;
        // the Send below runs it.
        ASSERT_TRUE(f.document.OnCmdMsg(task.command, CN_COMMAND, nullptr, &handler)) << task.runName;
        EXPECT_EQ(handler.pTarget, &f.document) << task.runName;
        f.Send(task.command);
        // Checked apart from the next line, which a row of the table with MODE_NONE as its mode
        // would pass even if the run left no picture.
        EXPECT_NE(f.document.Mode(), MODE_NONE) << task.runName;
        EXPECT_EQ(f.document.Mode(), task.mode) << task.runName;
    }
}

// A demonstration's own result: the document holds it under its mode and caption, gives it back as
// its type only, keeps the histogram's scale and drops it at File › New.
struct FlipResult : DemonstrationResult {
    explicit FlipResult(int heads) : heads(heads) {}
    int heads;
};
// Never shown; it is there to ask for a result of the wrong type, which must give null.
struct OtherResult : DemonstrationResult {};

TEST(CDapplixDoc, HoldsADemonstrationsOwnResult)
{
    Fixture f(0);
    f.Send(ID_TASK_RANDOM_TEST);
    const int maxCount = f.document.MaxCount();
    const int updates = f.view.updates;
    // The document takes over the result; the mode, 9, is simply a number handed in, so a
    // demonstration is not bound to the built-in modes.
    f.document.Show(9, u"翻硬币：", std::make_unique<FlipResult>(42));
    EXPECT_EQ(f.view.updates, updates + 1);
    EXPECT_EQ(f.document.Mode(), 9);
    EXPECT_EQ(f.document.Caption(), CString(u"翻硬币："));
    // Ends the test on null, since the next line reads through the pointer.
    ASSERT_NE(f.document.ResultOf<FlipResult>(), nullptr);
    EXPECT_EQ(f.document.ResultOf<FlipResult>()->heads, 42);
    EXPECT_EQ(f.document.ResultOf<OtherResult>(), nullptr);
    // Showing a result clears the 10000 draws of the distribution before it, though the scale they
    // set is kept.
    EXPECT_EQ(Sum(f.document, 0, 199), 0);
    EXPECT_EQ(f.document.MaxCount(), maxCount);
    f.document.OnNewDocument();
    EXPECT_EQ(f.document.ResultOf<FlipResult>(), nullptr);
}

// Each row of the task table names a command, a resource name, a --run name and a mode no other row
// names; a demonstration in the whole period has a walk, which is how the whole period runs.
TEST(Tasks, EveryRowIsItsOwn)
{
    const std::span<const Task> tasks = Tasks();
    for (size_t i = 0; i < tasks.size(); ++i) {
        const Task& task = tasks[i];
        // Compares addresses, so the lookup must come back to this very row. Were two rows to
        // share a command, the lookup could return only one of them and the check would fail for
        // the other.
        EXPECT_EQ(TaskByCommand(task.command), &task) << task.idName;
        if (!task.runName.empty()) {
            EXPECT_EQ(TaskByRunName(task.runName), &task) << task.idName;
        }
        if (task.summary && task.summary->inWholePeriod) {
            EXPECT_NE(task.summary->walk, nullptr) << task.idName;
        }
        // Looks only at earlier rows, which meets each pair once and never compares a row with
        // itself.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_STRNE(task.idName, tasks[j].idName);
            EXPECT_STRNE(task.menuText, tasks[j].menuText);
            // Modes need to differ only between rows that both have a show; others may share one.
            if (task.show && tasks[j].show) {
                EXPECT_NE(task.mode, tasks[j].mode) << task.idName << " and " << tasks[j].idName;
            }
        }
    }
}

TEST(CDapplixDoc, IsColouringValidTestsRowsOnly)
{
    const ColoringCase cases[] = {
        { "alternating", Alternating(), true },
        { "first row all 0", WithRow(Alternating(), 0, 0), false },
        { "last row all 1", WithRow(Alternating(), 9, 1), false },
        { "a column all 1", WithColumn(Alternating(), 3, 1), true },
        { "all zero", std::array<int, 100> {}, false },
        { "row differs only in its last cell",
            [] {
                // Row 4 is cells 40 to 49, so setting cell 49 to 0 gives a row of nine ones and
                // one zero, which is enough to be valid.
                auto c = WithRow(Alternating(), 4, 1);
                c[49] = 0;
                return c;
            }(),
            true },
    };
    for (const ColoringCase& c : cases) {
        CDapplixDoc document;
        // Fills only the first 100 values, the grid; the rest stay zero as in a new document.
        std::ranges::copy(c.cells, DocumentContents(document).data);
        EXPECT_EQ(document.IsColouringValid(), c.valid) << c.name;
    }
}

TEST(CDapplixDoc, SerializeTouchesNeitherArchiveNorState)
{
    Fixture f(0);
    f.Send(ID_TASK_RANDOM_TEST);
    std::stringstream stream;
    for (const UINT mode : { UINT { CArchive::store }, UINT { CArchive::load } }) {
        CArchive archive(stream, mode);
        f.document.Serialize(archive);
    }
    EXPECT_TRUE(stream.str().empty());
    // tellg would give -1 after a failed read, so 0 shows that loading did not even try to read
    // the empty stream.
    EXPECT_EQ(stream.tellg(), 0);
    EXPECT_EQ(f.document.Mode(), MODE_DISTRIBUTION);
    EXPECT_EQ(Sum(f.document, 0, 199), 10000);
}

} // namespace
