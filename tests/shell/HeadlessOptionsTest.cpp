#include "engine/Commands.h"
#include "shell/HeadlessOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessOptions, OnlyLongOptionsMeanARunWithoutWindow)
{
    EXPECT_TRUE(IsHeadlessCommandLine({ "--json" }));
    EXPECT_TRUE(IsHeadlessCommandLine({ "file.txt", "--run", "random" }));
    EXPECT_FALSE(IsHeadlessCommandLine({}));
    EXPECT_FALSE(IsHeadlessCommandLine({ "/p", "file.txt" }));
    EXPECT_FALSE(IsHeadlessCommandLine({ "-Unregister" }));
}

TEST(HeadlessOptions, CommandsKeepTheirOrderAndSeedAppliesToAll)
{
    const HeadlessParse parse = ParseHeadlessOptions({ "--run", "lasvegas", "--seed=42", "--run=random", "--json" });
    ASSERT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.commands, (std::vector<UINT> { ID_TASK_LASVEGAS, ID_TASK_RANDOM_TEST }));
    EXPECT_EQ(parse.options.seed, 42u);
    EXPECT_TRUE(parse.options.json);
    EXPECT_FALSE(parse.options.help);
}

struct SeedCase {
    const char* text;
    std::optional<std::uint64_t> value;
};

TEST(HeadlessOptions, SeedIsADecimalIntegerUpToTwoToThe64Minus1)
{
    const SeedCase cases[] = {
        { "0", 0 },
        { "007", 7 },
        { "18446744073709551615", 18446744073709551615ull },
        { "18446744073709551616", std::nullopt },
        { "99999999999999999999999", std::nullopt },
        { "-1", std::nullopt },
        { "+1", std::nullopt },
        { " 1", std::nullopt },
        { "1 ", std::nullopt },
        { "1e3", std::nullopt },
        { "0x1F", std::nullopt },
        { "", std::nullopt },
    };
    for (const SeedCase& c : cases) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--seed", c.text });
        if (c.value) {
            EXPECT_EQ(parse.error, "") << c.text;
            EXPECT_EQ(parse.options.seed, c.value) << c.text;
        } else {
            EXPECT_NE(parse.error.find(std::string("'") + c.text + "'"), std::string::npos) << parse.error;
            EXPECT_NE(parse.error.find("--seed"), std::string::npos) << parse.error;
        }
    }
}

TEST(HeadlessOptions, ErrorsNameTheOptionAndTheBadValue)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        { { "--colour" }, { "--colour" } },
        { { "--run" }, { "--run", "value" } },
        { { "--json", "--seed" }, { "--seed", "value" } },
        { { "--run", "dice" }, { "--run", "dice" } },
        { { "--run", "Random" }, { "--run", "Random" } },
        { { "--json=1" }, { "--json" } },
        { { "--json", "leftover" }, { "leftover" } },
        { { "--" }, { "--" } },
    };
    for (const Case& c : cases) {
        const std::string error = ParseHeadlessOptions(c.args).error;
        ASSERT_FALSE(error.empty()) << c.args.front();
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        for (const std::string& word : c.named)
            EXPECT_NE(error.find(word), std::string::npos) << error << " should name " << word;
    }
}

} // namespace
