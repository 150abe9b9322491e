#include "cli/SeedRun.h"

#include "engine/Commands.h"
#include "platform/core/StandardIds.h"

#include <gtest/gtest.h>

namespace {

// A command the document does not handle ends the run with status 1, named as the resource
// script names it where it has a name.
TEST(SeedRun, ACommandWithoutAHandlerIsNamed)
{
    const struct {
        UINT command;
        std::string message;
    } cases[] = {
        { ID_FILE_NEW, "command ID_FILE_NEW (57600) has no handler" },
        { ID_APP_ABOUT, "command ID_APP_ABOUT (57664) has no handler" },
        { 40000, "command 40000 has no handler" },
    };
    for (const auto& c : cases) {
        HeadlessOptions options;
        options.steps
            = { { .command = ID_TASK_RANDOM_TEST, .exportPath = {} }, { .command = c.command, .exportPath = {} } };
        SeedRun run(options);
        const Result<void, RunFailure> ran = run.Run(0);
        ASSERT_FALSE(ran.Succeeded()) << c.message;
        EXPECT_EQ(ran.Error().status, 1);
        EXPECT_EQ(ran.Error().message, c.message);
    }
}

} // namespace
