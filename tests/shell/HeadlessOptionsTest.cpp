/*
 * Tests the command line of a run without a window. IsHeadlessCommandLine decides whether the
 * arguments ask for such a run, and ParseHeadlessOptions turns them into a HeadlessParse: either a
 * non-empty error, or options with the steps in the order given and the settings those steps
 * share. ExportPathForSeed then makes one seed's file name from a pattern. Most tests walk a table
 * of arguments, and they check that the error is empty before reading the options, or that it
 * names what was wrong.
 */
#include "shell/HeadlessOptions.h"
#include "engine/Commands.h"
#include "tests/support/PrintHeadless.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// What counts is an argument that starts with two dashes and goes on, wherever it stands before a
// bare "--". So "--json" followed by "--" is a run without a window, but "--" followed by "--json"
// is not. Slash options and a single dash leave the program its window.
TEST(HeadlessOptions, OnlyLongOptionsMeanARunWithoutWindow)
{
    EXPECT_TRUE(IsHeadlessCommandLine({ "--json" }));
    EXPECT_TRUE(IsHeadlessCommandLine({ "file.txt", "--run", "random" }));
    EXPECT_FALSE(IsHeadlessCommandLine({}));
    EXPECT_FALSE(IsHeadlessCommandLine({ "/p", "file.txt" }));
    EXPECT_FALSE(IsHeadlessCommandLine({ "-Unregister" }));
    EXPECT_FALSE(IsHeadlessCommandLine({ "--" }));
    EXPECT_FALSE(IsHeadlessCommandLine({ "--", "--json" }));
    EXPECT_FALSE(IsHeadlessCommandLine({ "/p", "--", "--run" }));
    EXPECT_TRUE(IsHeadlessCommandLine({ "--json", "--" }));
}

TEST(HeadlessOptions, CommandsKeepTheirOrderAndSeedAppliesToAll)
{
    // Mixes both ways of giving a value, as the next argument and after an equals sign.
    const HeadlessParse parse = ParseHeadlessOptions({ "--run", "lasvegas", "--seed=42", "--run=random", "--json" });
    ASSERT_EQ(parse.error, "");
    // A step from --run holds its command and an empty path; one from --export holds command 0 and
    // the path.
    EXPECT_EQ(
        parse.options.steps, (std::vector<HeadlessStep> { { ID_TASK_LASVEGAS, "" }, { ID_TASK_RANDOM_TEST, "" } }));
    // The seed stands between the two runs, yet it is one value for the whole command line, not a
    // setting for the runs after it.
    EXPECT_EQ(parse.options.seed, 42u);
    EXPECT_TRUE(parse.options.json);
    EXPECT_FALSE(parse.options.help);
}

// An empty value marks a text that must be refused.
struct SeedCase {
    const char* text;
    std::optional<std::uint64_t> value;
};

TEST(HeadlessOptions, SeedIsADecimalIntegerUpToTwoToThe64Minus1)
{
    // The largest 64-bit number passes and one more is refused, not wrapped round to 0. "007" is
    // 7, with no octal reading. A sign or a leading blank must be refused too, although strtoull
    // would take them and turn "-1" into the largest number.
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
        const HeadlessParse parse = ParseHeadlessOptions({ "--run", "random", "--seed", c.text });
        if (c.value) {
            EXPECT_EQ(parse.error, "") << c.text;
            EXPECT_EQ(parse.options.seed, c.value) << c.text;
        } else {
            // The error has to quote the text as it was given and name the option it belongs to.
            EXPECT_NE(parse.error.find(std::string("'") + c.text + "'"), std::string::npos) << parse.error;
            EXPECT_NE(parse.error.find("--seed"), std::string::npos) << parse.error;
        }
    }
}

TEST(HeadlessOptions, SeedRangeIsTwoSeedsInOrder)
{
    // A single seed leaves last empty, which keeps "7" apart from the range "7..7".
    struct Case {
        const char* text;
        std::optional<std::uint64_t> first;
        std::optional<std::uint64_t> last;
    };
    // Both ends belong to the range, so "0..0" is a valid range of one seed, and the last case
    // reaches the highest seed there is.
    const Case good[] = {
        { "0..0", 0, 0 },
        { "3..10", 3, 10 },
        { "7", 7, std::nullopt },
        { "18446744073709551614..18446744073709551615", 18446744073709551614ull, 18446744073709551615ull },
    };
    for (const Case& c : good) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--run", "random", "--seed", c.text });
        ASSERT_EQ(parse.error, "") << c.text;
        EXPECT_EQ(parse.options.seed, c.first) << c.text;
        EXPECT_EQ(parse.options.lastSeed, c.last) << c.text;
    }
    // Ends in the wrong order, a missing end, a third dot or a third number, a sign, a blank, and
    // an end one past the largest seed. In "1...5" a dot is left over on one side whichever two
    // are taken as the separator.
    for (const char* bad :
        { "10..3", "1..", "..5", "1...5", "1..2..3", "1..-2", "1 ..2", "1..18446744073709551616", "a..b", ".." }) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--run", "random", "--seed", bad });
        // The message is compared whole: one wording covers every way a seed can be wrong.
        EXPECT_EQ(parse.error,
            "--seed: '" + std::string(bad)
                + "' is not a decimal integer N or a range A..B with A <= B, each from 0 to 18446744073709551615");
    }
}

TEST(HeadlessOptions, RangeOptions)
{
    // A range is what makes --summary and --jobs acceptable; with one seed or none they are
    // errors.
    const HeadlessParse sweep
        = ParseHeadlessOptions({ "--run", "lasvegas", "--seed", "5..8", "--summary", "--jobs=3", "--json" });
    ASSERT_EQ(sweep.error, "");
    EXPECT_TRUE(sweep.options.summary);
    EXPECT_EQ(sweep.options.jobs, 3u);
    // The export pattern comes before the range it depends on, so the check cannot rest on the
    // order of the options. One job is accepted together with --export, while two are refused.
    const HeadlessParse pictures
        = ParseHeadlessOptions({ "--run", "random", "--export", "p/{seed}.png", "--seed", "5..8", "--jobs", "1" });
    ASSERT_EQ(pictures.error, "");
    EXPECT_EQ(pictures.options.jobs, 1u);
}

TEST(HeadlessOptions, ExportPathForSeedReplacesEveryPlaceholder)
{
    // The seed is written in plain decimal and without a sign, up to all 20 digits of the largest
    // one. Just the exact text {seed} is replaced: "{seeds}" and an unclosed "{seed" stay as they
    // are, and so does a path without a placeholder.
    EXPECT_EQ(ExportPathForSeed("pics/random-{seed}.png", 42), "pics/random-42.png");
    EXPECT_EQ(ExportPathForSeed("{seed}/{seed}{seed}.pdf", 7), "7/77.pdf");
    EXPECT_EQ(ExportPathForSeed("{seed}", 18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(ExportPathForSeed("{seeds}{seed.png", 1), "{seeds}{seed.png");
    EXPECT_EQ(ExportPathForSeed("plain.png", 1), "plain.png");
}

TEST(HeadlessOptions, ErrorsNameTheOptionAndTheBadValue)
{
    // Lists the pieces an error must contain, in any order, which leaves the rest of its wording
    // free to change.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> named;
    };
    // Some cases fail on a single value, others on a combination. A scale of 3.3 is valid alone,
    // but 5000 x 3.3 = 16500 pixels is above the limit of 16384. The name ".png" is all extension
    // and counts as empty. Several seeds exported to "same.png" would write one file over and
    // over, so {seed} is required there, and a pattern with {seed} in turn needs --seed. Words
    // after the options are refused, also behind "--".
    const Case cases[] = {
        { { "--colour" }, { "--colour" } },
        { { "--run" }, { "--run", "value" } },
        { { "--json", "--seed" }, { "--seed", "value" } },
        { { "--run", "dice" }, { "--run", "dice" } },
        { { "--run", "Random" }, { "--run", "Random" } },
        { { "--json=1" }, { "--json" } },
        { { "--json", "leftover" }, { "leftover" } },
        { { "--json", "--", "--run" }, { "unexpected", "'--run'" } },
        { { "--json", "--", "x" }, { "unexpected", "'x'" } },
        { { "--seed", "5" }, { "--seed", "--run" } },
        { { "--seed", "5", "--json" }, { "--seed", "--run" } },
        { { "--run", "random", "--seed", "1", "--seed=1" }, { "--seed", "twice" } },
        { { "--export", "a.png", "--size", "2x2", "--size", "3x3" }, { "--size", "twice" } },
        { { "--export", "a.png", "--scale", "2", "--scale", "2" }, { "--scale", "twice" } },
        { { "--scale", "2" }, { "--scale", "--export" } },
        { { "--export", "a.png", "--scale", "0.5" }, { "--scale", "'0.5'", "1 to 4" } },
        { { "--export", "a.png", "--scale", "4.01" }, { "--scale", "'4.01'" } },
        { { "--export", "a.png", "--scale", "-2" }, { "--scale", "'-2'" } },
        { { "--export", "a.png", "--scale", "2x" }, { "--scale", "'2x'" } },
        { { "--export", "a.png", "--scale", "nan" }, { "--scale", "'nan'" } },
        { { "--export", "a.png", "--scale", "2,5" }, { "--scale", "'2,5'" } },
        { { "--export", "a.png", "--scale", "" }, { "--scale", "''" } },
        { { "--export", "a.png", "--size", "5000x10", "--scale", "3.3" }, { "--scale", "16500x33", "16384" } },
        { { "--export", ".png" }, { "empty", "'.png'" } },
        { { "--export", "out/.PDF" }, { "empty", "'out/.PDF'" } },
        { { "--export", "" }, { "empty", "''" } },
        { { "--export", "out/" }, { "empty", "'out/'" } },
        { { "--seed", "1\n2" }, { "'1\\n2'" } },
        { { "--run", "\r\x1b[2Jdice\t" }, { "'\\r\\x1B[2Jdice\\t'" } },
        { { "--bad\xff\xfe" }, { "'--bad\\xFF\\xFE'" } },
        { { "--run", "random", "--seed", "1..2", "--export", "same.png" }, { "--export", "'same.png'", "{seed}" } },
        { { "--run", "random", "--export", "{seed}.png" }, { "--export", "'{seed}.png'", "--seed" } },
        { { "--run", "random", "--seed", "3", "--summary" }, { "--summary", "A..B" } },
        { { "--run", "random", "--summary" }, { "--summary", "A..B" } },
        { { "--run", "random", "--seed", "3", "--jobs", "2" }, { "--jobs", "A..B" } },
        { { "--run", "random", "--seed", "1..9", "--jobs", "2", "--jobs", "2" }, { "--jobs", "twice" } },
        { { "--run", "random", "--seed", "1..9", "--jobs", "0" }, { "--jobs", "'0'", "1 to 1024" } },
        { { "--run", "random", "--seed", "1..9", "--jobs", "1025" }, { "--jobs", "'1025'" } },
        { { "--run", "random", "--seed", "1..9", "--jobs", "-1" }, { "--jobs", "'-1'" } },
        { { "--run", "random", "--seed", "1..9", "--jobs", "2", "--export", "{seed}.png" }, { "--jobs", "--export" } },
        { { "--run", "random", "--seed", "1..2", "--summary=yes" }, { "--summary" } },
    };
    for (const Case& c : cases) {
        const std::string error = ParseHeadlessOptions(c.args).error;
        // An accepted case ends the test here, as there is no message left to search.
        ASSERT_FALSE(error.empty()) << c.args.front();
        // Bad values are quoted in the message, so their control characters must come out escaped:
        // an ESC byte becomes the four characters \x1B and cannot steer the terminal that shows
        // it. The cast keeps bytes from 0x80 up from counting as negative where char is signed.
        for (const char control : error)
            EXPECT_TRUE(static_cast<unsigned char>(control) >= 0x20 && control != 0x7F) << error;
        for (const std::string& word : c.named)
            EXPECT_NE(error.find(word), std::string::npos) << error << " should name " << word;
    }
}

TEST(HeadlessOptions, WhatMayBeRepeatedAndWhatEndsTheOptions)
{
    // Repeating --run adds another step, unlike --seed, --size, --scale or --jobs, which may be
    // given once. A closing "--" with nothing after it is fine.
    HeadlessParse parse = ParseHeadlessOptions({ "--run", "random", "--run", "random", "--json", "--" });
    ASSERT_EQ(parse.error, "");
    EXPECT_EQ(
        parse.options.steps, (std::vector<HeadlessStep> { { ID_TASK_RANDOM_TEST, "" }, { ID_TASK_RANDOM_TEST, "" } }));
    EXPECT_TRUE(parse.options.json);

    parse = ParseHeadlessOptions({ "--export", "a.png", "--size", "2x3" });
    ASSERT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.width, 2);
    EXPECT_EQ(parse.options.height, 3);
    // Without --scale the picture keeps the size given.
    EXPECT_EQ(parse.options.scale, 1);
}

TEST(HeadlessOptions, ScaleIsADecimalFromOneToFourThatKeepsThePictureWithinBounds)
{
    // The limit itself is allowed: 4096 x 4 = 16384 on both sides. The case with --scale ahead of
    // --export shows that the need for an export is judged on the whole command line.
    const std::pair<std::vector<std::string>, double> cases[] = {
        { { "--export", "a.png", "--scale", "1" }, 1 },
        { { "--export", "a.png", "--scale=1.5" }, 1.5 },
        { { "--export", "a.pdf", "--scale", "4" }, 4 },
        { { "--scale", "2.25", "--export", "a.png" }, 2.25 },
        { { "--export", "a.png", "--size", "4096x4096", "--scale", "4" }, 4 },
        { { "--export", "a.png", "--size", "16384x1", "--scale", "1" }, 1 },
    };
    for (const auto& [args, scale] : cases) {
        const HeadlessParse parse = ParseHeadlessOptions(args);
        ASSERT_EQ(parse.error, "") << args.back();
        // Exact comparison is sound here, because 1, 1.5, 2.25 and 4 have exact binary values.
        EXPECT_EQ(parse.options.scale, scale) << args.back();
    }
}

TEST(HeadlessOptions, ExportsTakeTheirPlaceAmongTheCommandsAndShareTheSize)
{
    // An export may come before any run and may follow another export directly. The one --size in
    // the middle holds for all of them, the earlier ones included.
    const HeadlessParse parse = ParseHeadlessOptions({ "--export", "empty.pdf", "--run", "random", "--seed", "7",
        "--export=random.png", "--size", "30x20", "--run", "lasvegas", "--export", "a.png", "--export", "a.PDF" });
    ASSERT_EQ(parse.error, "");
    // Order matters, since each export stands where it was given among the runs. The ending is
    // accepted in capitals too, and the path keeps its spelling.
    EXPECT_EQ(parse.options.steps,
        (std::vector<HeadlessStep> { { 0, "empty.pdf" }, { ID_TASK_RANDOM_TEST, "" }, { 0, "random.png" },
            { ID_TASK_LASVEGAS, "" }, { 0, "a.png" }, { 0, "a.PDF" } }));
    EXPECT_EQ(parse.options.width, 30);
    EXPECT_EQ(parse.options.height, 20);
    // One bad path fails the whole command line, even with a good export before it.
    EXPECT_EQ(ParseHeadlessOptions({ "--run", "random", "--export", "a.png", "--run", "lasvegas", "--export", "b.gif" })
                  .error,
        "--export: 'b.gif' must end in .png or .pdf");
}

TEST(HeadlessOptions, SizeOption)
{
    // The smallest and the largest side that are allowed, in one size.
    const HeadlessParse ok = ParseHeadlessOptions({ "--export", "a.png", "--size", "1x16384" });
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.steps, (std::vector<HeadlessStep> { { 0, "a.png" } }));
    EXPECT_EQ(ok.options.width, 1);
    EXPECT_EQ(ok.options.height, 16384);
    // An export without --size gets 800 x 600.
    const HeadlessParse defaults = ParseHeadlessOptions({ "--export=b.pdf" });
    EXPECT_EQ(defaults.options.width, 800);
    EXPECT_EQ(defaults.options.height, 600);
    // Here "0x5" is a width of 0 and a height of 5, not a hexadecimal number, and is refused
    // because a side has to be at least 1. "16385x2" is one pixel over the limit. Signs, blanks,
    // missing numbers and a third number fail as well.
    for (const char* bad :
        { "0x5", "12x", "99999x10", "-3x4", "axb", "x", "5x0", "16385x2", "3x4x5", "+3x4", " 3x4" }) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--export", "a.png", "--size", bad });
        EXPECT_NE(parse.error.find("--size: '" + std::string(bad) + "'"), std::string::npos) << parse.error;
    }
    // A size means nothing without a picture to write, so it is refused and not ignored.
    EXPECT_EQ(ParseHeadlessOptions({ "--size", "10x10" }).error, "--size needs --export FILE");
    EXPECT_EQ(ParseHeadlessOptions({ "--export", "a.gif" }).error, "--export: 'a.gif' must end in .png or .pdf");
}

} // namespace
