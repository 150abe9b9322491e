#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(Result, HoldsTheValueOrTheErrorItWasMadeWith)
{
    const Result<std::string> value(std::string("made"));
    ASSERT_TRUE(value.Succeeded());
    EXPECT_EQ(value.Value(), "made");

    const auto failure = Result<std::string>::Failure(EACCES);
    ASSERT_FALSE(failure.Succeeded());
    EXPECT_EQ(failure.Error(), EACCES);

    // The value and the error of one type stay apart.
    const auto sameTypes = Result<int, int>::Failure(0);
    // Both results hold the int 0, so only the way they were made can tell them apart.
    EXPECT_FALSE(sameTypes.Succeeded());
    EXPECT_TRUE((Result<int, int>(0).Succeeded()));

    EXPECT_TRUE((Result<void, std::string>().Succeeded()));
    const auto nothingMade = Result<void, std::string>::Failure("why");
    ASSERT_FALSE(nothingMade.Succeeded());
    EXPECT_EQ(nothingMade.Error(), "why");
}

// Helpers that pass an error up with TRY: each counts its calls, so a test sees where a failure stopped.
int halvings = 0;

Result<int> Half(int n)
{
    ++halvings;
    if (n % 2 != 0)
        return Result<int>::Failure(EINVAL);
    return n / 2;
}

Result<std::string> Quarter(int n)
{
    const int half = TRY(Half(n));
    return std::to_string(TRY(Half(half)));
}

Result<void> Even(int n)
{
    TRY(Half(n));
    return {};
}

Result<int> EvenOrError(int n)
{
    TRY(Even(n));
    return n;
}

// TRY gives the value and goes on, or returns the error at once from a function whose own value is
// of any type, void included.
TEST(Result, TryGivesTheValueOrReturnsTheErrorAtOnce)
{
    const struct {
        int n;
        const char* quarter; // null: fails with EINVAL
        int halvings;
    } cases[] = {
        { 8, "2", 2 },
        { 6, nullptr, 2 },
        { 3, nullptr, 1 },
    };
    for (const auto& c : cases) {
        halvings = 0;
        const Result<std::string> quarter = Quarter(c.n);
        EXPECT_EQ(halvings, c.halvings) << c.n;
        ASSERT_EQ(quarter.Succeeded(), c.quarter != nullptr) << c.n;
        if (c.quarter)
            EXPECT_EQ(quarter.Value(), c.quarter);
        else
            EXPECT_EQ(quarter.Error(), EINVAL) << c.n;
    }
    EXPECT_EQ(EvenOrError(4).Value(), 4);
    EXPECT_EQ(EvenOrError(5).Error(), EINVAL);
}

TEST(ResultDeathTest, ReadingWhatItDoesNotHoldEndsTheProgramSayingSo)
{
    // This style runs the test binary afresh for each death check instead of carrying on in a
    // forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Result<int> value(7);
    const auto failure = Result<int>::Failure(ENOENT);
    EXPECT_DEATH((void)value.Error(), "the error of a success was read");
    EXPECT_DEATH((void)failure.Value(), "the value of a failure was read");
    EXPECT_DEATH((void)Result<void>().Error(), "the error of a success was read");
}

} // namespace
