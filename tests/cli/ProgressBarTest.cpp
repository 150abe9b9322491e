#include "cli/ProgressBar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace {

using testing::HasSubstr;

constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();

// What the line shows at a width: everything where there is room; with less, the speed, the time
// left, the bar and the count go, in that order, and the share done goes last.
TEST(ProgressBarLine, ShowsWhatTheWidthHasRoomFor)
{
    const struct {
        int columns;
        const char* line;
    } rows[] = {
        { 80, " 50% [###############...............] 500/1000 seeds, 100/s, 0:00:05 left" },
        { 74, " 50% [###############...............] 500/1000 seeds, 100/s, 0:00:05 left" },
        { 64, " 50% [##########..........] 500/1000 seeds, 100/s, 0:00:05 left" },
        { 50, " 50% [######.......] 500/1000 seeds, 0:00:05 left" },
        { 40, " 50% [########.........] 500/1000 seeds" },
        { 25, " 50% 500/1000 seeds" },
        { 12, " 50%" },
        { 4, "50%" },
        { 1, "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(ProgressBar::Line(500, 1, 1000, 5, row.columns), row.line) << row.columns;
}

// The line never takes the last column, however long its numbers, so the terminal never wraps it.
TEST(ProgressBarLine, NeverFillsTheLastColumn)
{
    const struct {
        std::uint64_t done, first, last;
        double seconds;
    } states[] = { { 0, 0, 0, 0 }, { 7, 3, 9, 0.5 }, { 123456789, 0, kMaxSeed, 2 }, { 1, 1, kMaxSeed, 1e9 } };
    for (const auto& state : states)
        for (int columns = 1; columns <= 200; ++columns)
            EXPECT_LT(ProgressBar::Line(state.done, state.first, state.last, state.seconds, columns).size(),
                static_cast<size_t>(columns))
                << state.done << " at " << columns;
}

// The number of seeds is exact at the ends of the range, where a double is not.
TEST(ProgressBarLine, CountsTheSeedsExactly)
{
    const struct {
        std::uint64_t first, last;
        const char* count;
    } rows[] = {
        { 0, kMaxSeed, "/18446744073709551616 seeds" },
        { 1, kMaxSeed, "/18446744073709551615 seeds" },
        { kMaxSeed, kMaxSeed, "/1 seeds" },
        { 0, kMaxSeed - 1, "/18446744073709551615 seeds" },
    };
    for (const auto& row : rows)
        EXPECT_THAT(ProgressBar::Line(0, row.first, row.last, 1, 200), HasSubstr(row.count)) << row.count;
}

} // namespace
