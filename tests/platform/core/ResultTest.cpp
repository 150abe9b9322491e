/*
 * Checks that a result reports success or failure apart from what it holds, and that reading the
 * wrong side ends the process with a message.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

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
