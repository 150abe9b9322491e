/*
 * Ends a process through std::terminate in a child that EXPECT_EXIT starts, and checks its exit
 * status and what it writes to stderr, so the test program itself lives on.
 */
#include "cli/OutOfMemory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <stdexcept>

namespace {

// As Qt's code does: an exception raised where it cannot be passed on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
template <class Exception>
void RaiseWhereNothingCanCatch() noexcept
{
    throw Exception("raised");
}
#pragma GCC diagnostic pop

struct NoMemory : std::bad_alloc {
    // Takes a text only so that the template can build it as it builds std::runtime_error.
    explicit NoMemory(const char*) {}
};

TEST(OutOfMemory, MemoryThatCannotBeReportedEndsTheRunWithOneLineAndStatusTwo)
{
    EXPECT_EXIT(
        {
            ExitWithMessageWhenOutOfMemory();
            RaiseWhereNothingCanCatch<NoMemory>();
        },
        testing::ExitedWithCode(2), "^dapplix: not enough memory to go on\n$");
}

TEST(OutOfMemory, AnyOtherFailureStillAborts)
{
    EXPECT_EXIT(
        {
            ExitWithMessageWhenOutOfMemory();
            RaiseWhereNothingCanCatch<std::runtime_error>();
        },
        testing::KilledBySignal(SIGABRT), "");
}

} // namespace
