/*
 * Checks the command line of runs without a window, from telling such a run apart to handing its
 * options on to the window program. Most tests give ParseHeadlessOptions a list of arguments and
 * look at the parsed values or at the error, which ErrorOrNone gives as an empty string for a
 * success. Others walk the tables LongOptions() and Tasks() and hold the parser, the help, the
 * manual page, the README and the handing on against them. A new row in a table can therefore fail
 * tests here until its cases and texts are added.
 */
#include "cli/HeadlessOptions.h"
#include "cli/LongOptions.h"
#include "cli/OptionHelp.h"
#include "cli/ParsedOptions.h"
#include "engine/Commands.h"
#include "engine/Tasks.h"
#include "tests/support/ErrorOrNone.h"
#include "tests/support/PrintHeadless.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

namespace {

using testing::HasSubstr;
using testing::Not;

// An argument of two dashes with a name after them counts wherever it stands, but the search ends
// at a bare "--". So "--json" before "--" means a run without window, and after it does not; one
// dash or a slash never does in these rows.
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

// Mixes both ways to give a value, as the next argument and after an equals sign. The seed stands
// between the two tasks and is still a single value for the whole run.
TEST(HeadlessOptions, CommandsKeepTheirOrderAndSeedAppliesToAll)
{
    const HeadlessParse parse = ParseHeadlessOptions({ "--run", "lasvegas", "--seed=42", "--run=random", "--json" });
    ASSERT_EQ(ErrorOrNone(parse), "");
    // A step is a command and an export path: a step from --run has its task's command and an
    // empty path, one from --export has command 0 and the path.
    EXPECT_EQ(
        parse.Value().steps, (std::vector<HeadlessStep> { { ID_TASK_LASVEGAS, "" }, { ID_TASK_RANDOM_TEST, "" } }));
    EXPECT_EQ(parse.Value().seed, 42u);
    EXPECT_TRUE(parse.Value().json);
    EXPECT_FALSE(parse.Value().help);
}

// An empty value means that the text must be refused.
struct SeedCase {
    const char* text;
    std::optional<std::uint64_t> value;
};

TEST(HeadlessOptions, SeedIsADecimalIntegerUpToTwoToThe64Minus1)
{
    // Leading zeros do not make a number octal, so "007" is 7. 2^64 is refused instead of wrapping
    // around to 0, and so are signs, spaces, exponents and hexadecimal digits.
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
            ASSERT_EQ(ErrorOrNone(parse), "") << c.text;
            EXPECT_EQ(parse.Value().seed, c.value) << c.text;
        } else {
            // Ends the test on a success, which has no error to ask for.
            ASSERT_FALSE(parse.Succeeded()) << c.text;
            // The quotes are part of what is looked for, so the empty text must show as '' and a
            // space at either end stays visible.
            EXPECT_THAT(parse.Error(), HasSubstr(std::string("'") + c.text + "'"));
            EXPECT_THAT(parse.Error(), HasSubstr("--seed"));
        }
    }
}

TEST(HeadlessOptions, SeedRangeIsTwoSeedsInOrder)
{
    struct Case {
        const char* text;
        std::optional<std::uint64_t> first;
        std::optional<std::uint64_t> last;
    };
    // "0..0" and "7" differ: the first is a range of one seed and sets lastSeed, the second is a
    // lone seed and leaves it empty. Options such as --summary depend on that difference.
    const Case good[] = {
        { "0..0", 0, 0 },
        { "3..10", 3, 10 },
        { "7", 7, std::nullopt },
        { "18446744073709551614..18446744073709551615", 18446744073709551614ull, 18446744073709551615ull },
    };
    for (const Case& c : good) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--run", "random", "--seed", c.text });
        ASSERT_EQ(ErrorOrNone(parse), "") << c.text;
        EXPECT_EQ(parse.Value().seed, c.first) << c.text;
        EXPECT_EQ(parse.Value().lastSeed, c.last) << c.text;
    }
    // Whichever part is wrong, the message is the same and quotes the whole text. "10..3" fails on
    // its order alone, and "1...5" cannot be split into two numbers at all.
    for (const char* bad :
        { "10..3", "1..", "..5", "1...5", "1..2..3", "1..-2", "1 ..2", "1..18446744073709551616", "a..b", ".." }) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--run", "random", "--seed", bad });
        EXPECT_EQ(ErrorOrNone(parse),
            "--seed: '" + std::string(bad)
                + "' is not a decimal integer N or a range A..B with A <= B, each from 0 to 18446744073709551615");
    }
}

TEST(HeadlessOptions, RangeOptions)
{
    // 5..8 is a range of four seeds; --summary and --jobs are refused without one, as the error
    // cases further down show.
    const HeadlessParse sweep
        = ParseHeadlessOptions({ "--run", "lasvegas", "--seed", "5..8", "--summary", "--jobs=3", "--json" });
    ASSERT_EQ(ErrorOrNone(sweep), "");
    EXPECT_TRUE(sweep.Value().summary);
    EXPECT_EQ(sweep.Value().jobs, 3u);
    // --jobs goes with --export here because it is 1; the error cases refuse --jobs 2 beside an
    // export. The {seed} in the name is needed too, as a range would otherwise write each picture
    // to the same file.
    const HeadlessParse pictures
        = ParseHeadlessOptions({ "--run", "random", "--export", "p/{seed}.png", "--seed", "5..8", "--jobs", "1" });
    ASSERT_EQ(ErrorOrNone(pictures), "");
    EXPECT_EQ(pictures.Value().jobs, 1u);
}

// Only the exact text {seed} is replaced, and each time it occurs: seed 7 turns
// "{seed}/{seed}{seed}.pdf" into "7/77.pdf". A longer word in the braces or a missing brace leaves
// the name as it is.
TEST(HeadlessOptions, ExportPathForSeedReplacesEveryPlaceholder)
{
    EXPECT_EQ(ExportPathForSeed("pics/random-{seed}.png", 42), "pics/random-42.png");
    EXPECT_EQ(ExportPathForSeed("{seed}/{seed}{seed}.pdf", 7), "7/77.pdf");
    EXPECT_EQ(ExportPathForSeed("{seed}", 18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(ExportPathForSeed("{seeds}{seed.png", 1), "{seeds}{seed.png");
    EXPECT_EQ(ExportPathForSeed("plain.png", 1), "plain.png");
}

TEST(HeadlessOptions, ErrorsNameTheOptionAndTheBadValue)
{
    // named holds pieces that must each occur somewhere in the message. Their order and the words
    // between them are free, so a message can be reworded without touching the rows.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> named;
    };
    // Some rows fail only as a combination: 5000x10 and 3.3 are each within bounds, but give
    // 16500x33 pixels, past the limit of 16384. A value such as "-2" is read as the value of
    // --scale and refused as such, not taken for an option. A name that is nothing but an
    // extension, as in "out/.PDF", counts as empty. Control characters and bytes that are not
    // UTF-8 must show as escapes, so the byte 0x1B appears as \x1B.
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
        { { "--stream", "--run", "random" }, { "--stream", "--run" } },
        { { "--stream", "--seed", "1..2" }, { "--stream", "range" } },
        { { "--stream", "--json" }, { "--stream", "--json" } },
        { { "--lcg", "3,1,8" }, { "--lcg", "--stream" } },
        { { "--run", "random", "--lcg", "3,1,8" }, { "--lcg", "--run random", "own generator" } },
        { { "--stream", "--lcg", "3,1,8", "--lcg", "3,1,8" }, { "--lcg", "twice" } },
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOrNone(ParseHeadlessOptions(c.args));
        ASSERT_FALSE(error.empty()) << c.args.front();
        // A raw control character from an argument could act on the terminal that shows the
        // message. The cast is needed where char is signed: bytes from 0x80 up, which UTF-8 text
        // may hold, would be negative and fail the comparison with 0x20.
        for (const char control : error)
            EXPECT_TRUE(static_cast<unsigned char>(control) >= 0x20 && control != 0x7F) << error;
        for (const std::string& word : c.named)
            EXPECT_THAT(error, HasSubstr(word)) << error << " should name " << word;
    }
}

// A, C and M each in decimal or as 2^K; 2 <= M <= 2^64 and A, C below M.
TEST(HeadlessOptions, GeneratorIsThreeNumbersWithTheModulusFromTwoToTwoToThe64)
{
    struct Case {
        const char* text;
        std::optional<Lcg> lcg; // none: refused
        const char* named = ""; // what the refusal names
    };
    // The modulus may be 2^64 itself and needs more than 64 bits. A and C are below it, so
    // UINT64_MAX is the highest either can be.
    constexpr Unsigned128 kTwo64 = Unsigned128 { 1 } << 64;
    // A refusal shows a number that was read by its value and a text that was not read in quotes,
    // as typed: "2^0" as modulus gives M = 1, "2^65" gives M = '2^65'. The comparison is of values
    // too, so C = 2^3 with M = 2^3 is reported as 8 not below 8.
    const Case cases[] = {
        { "65539,0,2^31", Lcg { 65539, 0, Unsigned128 { 1 } << 31 } },
        { "0,1,2", Lcg { 0, 1, 2 } },
        { "1,1,2", Lcg { 1, 1, 2 } },
        { "18446744073709551615,18446744073709551615,2^64", Lcg { UINT64_MAX, UINT64_MAX, kTwo64 } },
        { "3,1,18446744073709551616", Lcg { 3, 1, kTwo64 } },
        { "2^0,2^3,2^4", Lcg { 1, 8, 16 } },
        { "007,0,10", Lcg { 7, 0, 10 } },
        { "0,0,1", std::nullopt, "M = 1 is not from 2 to 2^64" },
        { "0,0,2^0", std::nullopt, "M = 1" },
        { "3,1,18446744073709551617", std::nullopt, "M = 18446744073709551617 is not from 2 to 2^64" },
        { "3,1,2^65", std::nullopt, "M = '2^65'" },
        { "3,1,99999999999999999999999", std::nullopt, "M = '99999999999999999999999'" },
        { "8,1,8", std::nullopt, "A = 8 is not below M = 8" },
        { "1,2^3,2^3", std::nullopt, "C = 8 is not below M = 8" },
        { "1,2", std::nullopt, "A,C,M" },
        { "1,2,3,4", std::nullopt, "A,C,M" },
        { "1,,3", std::nullopt, "C = ''" },
        { "-1,2,3", std::nullopt, "A = '-1'" },
        { "1,2,0x10", std::nullopt, "M = '0x10'" },
        { "1,2,2^", std::nullopt, "M = '2^'" },
        { "1, 2,3", std::nullopt, "C = ' 2'" },
    };
    for (const Case& c : cases) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--stream", "--lcg", c.text });
        if (c.lcg) {
            ASSERT_EQ(ErrorOrNone(parse), "") << c.text;
            EXPECT_TRUE(parse.Value().lcg == c.lcg) << c.text;
        } else {
            // The message first quotes the option's whole text and then names the one of the three
            // numbers that is at fault, or the form A,C,M when there are not three.
            EXPECT_THAT(ErrorOrNone(parse), HasSubstr(std::string("--lcg: '") + c.text + "'")) << c.text;
            EXPECT_THAT(ErrorOrNone(parse), HasSubstr(c.named)) << c.text;
        }
    }
}

// A stream is complete without --run, and both its seed and its generator may be left out, as the
// last check shows. The error cases refuse --run, --json or a range of seeds beside it.
TEST(HeadlessOptions, StreamTakesOneSeedAndAGenerator)
{
    const HeadlessParse parse = ParseHeadlessOptions({ "--stream", "--seed", "9", "--lcg", "5,3,2^10" });
    ASSERT_EQ(ErrorOrNone(parse), "");
    EXPECT_TRUE(parse.Value().stream);
    EXPECT_EQ(parse.Value().seed, 9u);
    EXPECT_TRUE(DrawsNothing(parse.Value()));
    EXPECT_EQ(ErrorOrNone(ParseHeadlessOptions({ "--stream" })), "");
}

// Equal --run options are two steps and not an error, unlike a second --seed, --size or --scale. A
// "--" with nothing after it is accepted.
TEST(HeadlessOptions, WhatMayBeRepeatedAndWhatEndsTheOptions)
{
    HeadlessParse parse = ParseHeadlessOptions({ "--run", "random", "--run", "random", "--json", "--" });
    ASSERT_EQ(ErrorOrNone(parse), "");
    EXPECT_EQ(
        parse.Value().steps, (std::vector<HeadlessStep> { { ID_TASK_RANDOM_TEST, "" }, { ID_TASK_RANDOM_TEST, "" } }));
    EXPECT_TRUE(parse.Value().json);

    // Without --scale the scale is 1, so the picture has exactly the size asked for.
    parse = ParseHeadlessOptions({ "--export", "a.png", "--size", "2x3" });
    ASSERT_EQ(ErrorOrNone(parse), "");
    EXPECT_EQ(parse.Value().width, 2);
    EXPECT_EQ(parse.Value().height, 3);
    EXPECT_EQ(parse.Value().scale, 1);
}

TEST(HeadlessOptions, ScaleIsADecimalFromOneToFourThatKeepsThePictureWithinBounds)
{
    // 4096x4096 at scale 4 is 16384x16384 pixels, just on the limit. --scale may stand before the
    // --export it needs, so that need can be judged only once the whole line is read.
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
        ASSERT_EQ(ErrorOrNone(parse), "") << args.back();
        // Comparing doubles exactly works because these scales, 1.5 and 2.25 among them, have an
        // exact binary form.
        EXPECT_EQ(parse.Value().scale, scale) << args.back();
    }
}

TEST(HeadlessOptions, ExportsTakeTheirPlaceAmongTheCommandsAndShareTheSize)
{
    // An export may come before any task, and its place among the steps decides which result it
    // shows. Width and height exist once, so --size in the middle of the line also holds for the
    // exports before it. The extension's case does not matter.
    const HeadlessParse parse = ParseHeadlessOptions({ "--export", "empty.pdf", "--run", "random", "--seed", "7",
        "--export=random.png", "--size", "30x20", "--run", "lasvegas", "--export", "a.png", "--export", "a.PDF" });
    ASSERT_EQ(ErrorOrNone(parse), "");
    EXPECT_EQ(parse.Value().steps,
        (std::vector<HeadlessStep> { { 0, "empty.pdf" }, { ID_TASK_RANDOM_TEST, "" }, { 0, "random.png" },
            { ID_TASK_LASVEGAS, "" }, { 0, "a.png" }, { 0, "a.PDF" } }));
    EXPECT_EQ(parse.Value().width, 30);
    EXPECT_EQ(parse.Value().height, 20);
    // One bad name refuses the whole line, though the export before it is good, and the message
    // names the bad one.
    EXPECT_EQ(ErrorOrNone(ParseHeadlessOptions(
                  { "--run", "random", "--export", "a.png", "--run", "lasvegas", "--export", "b.gif" })),
        "--export: 'b.gif' must end in .png or .pdf");
}

TEST(HeadlessOptions, SizeOption)
{
    const HeadlessParse ok = ParseHeadlessOptions({ "--export", "a.png", "--size", "1x16384" });
    ASSERT_EQ(ErrorOrNone(ok), "");
    EXPECT_EQ(ok.Value().steps, (std::vector<HeadlessStep> { { 0, "a.png" } }));
    EXPECT_EQ(ok.Value().width, 1);
    EXPECT_EQ(ok.Value().height, 16384);
    const HeadlessParse defaults = ParseHeadlessOptions({ "--export=b.pdf" });
    EXPECT_EQ(defaults.Value().width, 800);
    EXPECT_EQ(defaults.Value().height, 600);
    // Each side is 1 to 16384 in plain digits, with one "x" between them. "0x5" is thus a width of
    // 0 and not a hexadecimal number, and "16385x2" is one past the limit.
    for (const char* bad :
        { "0x5", "12x", "99999x10", "-3x4", "axb", "x", "5x0", "16385x2", "3x4x5", "+3x4", " 3x4" }) {
        const HeadlessParse parse = ParseHeadlessOptions({ "--export", "a.png", "--size", bad });
        EXPECT_THAT(ErrorOrNone(parse), HasSubstr("--size: '" + std::string(bad) + "'")) << ErrorOrNone(parse);
    }
    EXPECT_EQ(ErrorOrNone(ParseHeadlessOptions({ "--size", "10x10" })), "--size needs --export FILE");
    EXPECT_EQ(ErrorOrNone(ParseHeadlessOptions({ "--export", "a.gif" })), "--export: 'a.gif' must end in .png or .pdf");
}

// A row missing what its kind needs would be read wrongly or not at all.
TEST(HeadlessOptions, EveryOptionIsDeclaredWhole)
{
    std::set<std::string_view> names;
    // insert() reports through second whether the name was new, which finds a name declared twice.
    for (const LongOption& option : LongOptions()) {
        EXPECT_TRUE(names.insert(option.name).second) << option.name << " is declared twice";
        EXPECT_TRUE(option.name.starts_with("--")) << option.name;
        EXPECT_FALSE(option.help.empty()) << option.name;
        // The row that ends the options, the bare "--", is a kind of its own: it takes no value,
        // and it sets no flag either, so it must have neither a valueName nor a flag.
        const bool takesValue = option.value != OptionValue::None && option.value != OptionValue::EndsTheOptions;
        EXPECT_EQ(!option.valueName.empty(), takesValue) << option.name;
        EXPECT_EQ(option.flag != nullptr, option.value == OptionValue::None) << option.name;
        // A highest above 0 marks an option whose value has a range, and only such an option has a
        // meaning to put into words. The others leave it at 0, which also passes the comparison of
        // lowest and highest.
        EXPECT_EQ(!option.meaning.empty(), option.highest > 0) << option.name;
        EXPECT_LE(option.lowest, option.highest) << option.name;
    }
}

// Both ends of every range an option's value has, and the values just past them.
TEST(HeadlessOptions, EveryRangeTakesBothItsEndsAndNothingPast)
{
    struct Case {
        std::vector<std::string> args;
        bool good;
    };
    const std::string range[] = { "--run", "random", "--seed", "1..9" };
    // --jobs is refused without a range of seeds, so its rows get one. The prefix goes in front,
    // which keeps the option under test and its value as the last two arguments.
    auto withRange = [&range](std::vector<std::string> more) {
        more.insert(more.begin(), std::begin(range), std::end(range));
        return more;
    };
    // In each row the option under test must be the last but one argument and its value the last,
    // because the loop below takes the covered option from that place.
    const Case cases[] = {
        { withRange({ "--jobs", "1" }), true },
        { withRange({ "--jobs", "1024" }), true },
        { withRange({ "--jobs", "0" }), false },
        { withRange({ "--jobs", "1025" }), false },
        { { "--run", "random", "--seed", "0" }, true },
        { { "--run", "random", "--seed", "18446744073709551615" }, true },
        { { "--run", "random", "--seed", "0..18446744073709551615" }, true },
        { { "--run", "random", "--seed", "18446744073709551616" }, false },
        { { "--export", "a.png", "--size", "1x1" }, true },
        { { "--export", "a.png", "--size", "16384x16384" }, true },
        { { "--export", "a.png", "--size", "0x1" }, false },
        { { "--export", "a.png", "--size", "1x16385" }, false },
        { { "--export", "a.png", "--scale", "1" }, true },
        { { "--export", "a.png", "--scale", "4" }, true },
        { { "--export", "a.png", "--scale", "0.999" }, false },
        { { "--export", "a.png", "--scale", "4.001" }, false },
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        const HeadlessParse parse = ParseHeadlessOptions(c.args);
        EXPECT_EQ(ErrorOrNone(parse).empty(), c.good)
            << c.args[c.args.size() - 2] << " " << c.args.back() << ": " << ErrorOrNone(parse);
        covered.insert(c.args[c.args.size() - 2]);
    }
    // An option with a range but no row fails here, so a new one cannot be forgotten. This sees
    // only that there is a row: choosing both ends and the values just past them is up to whoever
    // adds it.
    for (const LongOption& option : LongOptions()) {
        if (option.highest > 0) {
            EXPECT_TRUE(covered.contains(std::string(option.name))) << option.name << " needs rows here";
        }
    }
}

TEST(HeadlessOptions, EveryTaskWithARunNameIsRunByIt)
{
    std::set<std::string_view> names;
    for (const Task& task : Tasks()) {
        // A task without a run name cannot be started from the command line.
        if (task.runName.empty())
            continue;
        // Two tasks of the same name would leave one of them out of reach of --run.
        EXPECT_TRUE(names.insert(task.runName).second) << task.runName << " names two tasks";
        const HeadlessParse parse = ParseHeadlessOptions({ "--run", std::string(task.runName) });
        ASSERT_EQ(ErrorOrNone(parse), "") << task.runName;
        EXPECT_EQ(parse.Value().steps, (std::vector<HeadlessStep> { { task.command, "" } }));
        // The error for an unknown task lists the names there are, so each run name must be found
        // in it.
        EXPECT_THAT(ErrorOrNone(ParseHeadlessOptions({ "--run", "nothing" })), HasSubstr(std::string(task.runName)));
    }
}

TEST(HeadlessOptions, TheHelpNamesEveryOptionOnceInLinesOfEightyColumns)
{
    const std::string usage = HeadlessUsage();
    std::istringstream lines(usage);
    // size() counts bytes, so a character outside ASCII takes up more than one of the 80.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    for (const LongOption& option : LongOptions()) {
        // The line break, the indent and the space after the name pick out the option's own entry.
        // A mention inside another option's help does not match, nor does a longer name that
        // begins the same way.
        const std::string entry = "\n  " + std::string(option.name) + " ";
        ASSERT_THAT(usage, HasSubstr(entry)) << option.name;
        // Searching again from one character past the first match finds a second entry, if there
        // is one.
        EXPECT_THAT(usage.substr(usage.find(entry) + 1), Not(HasSubstr(entry))) << option.name;
    }
    // The help is wrapped, so a task's text may be broken over two lines. Each line break with its
    // indent becomes one space, which makes the phrases searchable as a whole.
    const std::string unwrapped = std::regex_replace(usage, std::regex("\n +"), " ");
    for (const Task& task : Tasks()) {
        if (!task.runName.empty()) {
            EXPECT_THAT(unwrapped, HasSubstr(std::string(task.runName) + " (" + std::string(task.help) + ")"))
                << task.runName;
        }
    }
    // Fixes one entry to the letter, including its column and the range 1 to 1024 filled in from
    // the option's limits.
    EXPECT_THAT(usage, HasSubstr("--jobs N       Runs a range on N threads (1 to 1024)"));
}

TEST(HeadlessOptions, TheManualPageGivesEveryOptionAnEntry)
{
    const std::string page = ManualPageOptions();
    for (const LongOption& option : LongOptions()) {
        std::string name;
        // A hyphen is written as \- in a manual page's source, so --seed is looked for as
        // \-\-seed.
        for (const char c : option.name)
            name += c == '-' ? "\\-" : std::string(1, c);
        // .TP starts an entry with its tag on the next line. An option without a value has its tag
        // set by .B in bold, one with a value by .BI, which alternates bold and italic.
        EXPECT_THAT(page, HasSubstr(".TP\n.B" + std::string(option.valueName.empty() ? " " : "I ") + name))
            << option.name;
    }
    EXPECT_THAT(page, HasSubstr("exit status 2; the pictures"));
    // An option named inside another's help is set in bold, with its hyphens escaped in the same
    // way.
    EXPECT_THAT(page, HasSubstr("follow each \\fB\\-\\-run\\fR, so"));
}

// The README's list of options is written by hand. What is wrong with it: an option of the table
// without an entry of its own or with two, an entry for no option, a task its --run entry leaves out.
std::vector<std::string> ReadmeOptionListFaults(const std::string& readme)
{
    const std::size_t start = readme.find("\n### Options\n");
    if (start == std::string::npos)
        return { "no \"### Options\" section" };
    // The section runs to the next heading of any level; the search starts one character on, so as
    // not to find its own heading. With no heading after it, find() gives npos, and the count is
    // still large enough for substr to take the rest.
    const std::string list = readme.substr(start, readme.find("\n#", start + 1) - start);
    std::map<std::string, std::vector<std::string>> entries;
    const std::string bullet = "\n- `";
    // Each entry runs from its bullet to the next one, and the last to the end of the section, as
    // substr cuts down a count that is too large.
    for (std::size_t at = list.find(bullet); at != std::string::npos;) {
        const std::size_t next = list.find(bullet, at + 1);
        const std::string text = list.substr(at + bullet.size(), next - at - bullet.size());
        // The key is the text up to the first space or backtick: "--jobs N`" is filed under
        // --jobs, "--json`" under --json. Entries with the same key collect in one vector, which
        // shows duplicates.
        entries[text.substr(0, text.find_first_of(" `"))].push_back(text);
        at = next;
    }
    std::vector<std::string> faults;
    for (const LongOption& option : LongOptions()) {
        const std::string name(option.name);
        // operator[] adds an empty vector for an option without an entry, which gives the count 0.
        // The loop over entries below then meets that name as well, but finds it in the table and
        // reports nothing more.
        const std::size_t count = entries[name].size();
        if (count != 1)
            faults.push_back(name + " has " + std::to_string(count) + " entries");
    }
    for (const auto& [name, texts] : entries) {
        if (FindLongOption(name) == nullptr)
            faults.push_back(name + " is no option");
    }
    const std::string run = entries["--run"].empty() ? "" : entries["--run"].front();
    for (const Task& task : Tasks()) {
        // The name must stand in backticks, so that an ordinary word such as "random" in the text
        // does not count as naming the task.
        if (!task.runName.empty() && run.find("`" + std::string(task.runName) + "`") == std::string::npos)
            faults.push_back("--run's entry leaves out " + std::string(task.runName));
    }
    return faults;
}

// A file that cannot be opened gives an empty string, so a caller has to check for that, as the
// test below does before it looks for faults.
std::string ReadFile(const char* path)
{
    std::ifstream file(path);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

TEST(HeadlessOptions, TheReadmeGivesEveryOptionAndTaskItsEntry)
{
    const std::string readme = ReadFile(DAPPLIX_README);
    ASSERT_FALSE(readme.empty()) << DAPPLIX_README;
    EXPECT_EQ(ReadmeOptionListFaults(readme), std::vector<std::string> {});

    // Each name appears elsewhere too: only the entry itself counts.
    const std::size_t jobs = readme.find("\n- `--jobs N`");
    ASSERT_NE(jobs, std::string::npos);
    // Cuts out the text from the bullet of --jobs to the next bullet. There has to be a later one:
    // at npos substr would throw.
    const std::string withoutJobs = readme.substr(0, jobs) + readme.substr(readme.find("\n- `", jobs + 1));
    EXPECT_EQ(ReadmeOptionListFaults(withoutJobs), std::vector<std::string> { "--jobs has 0 entries" });
}

// Every placeholder of the options' help is written in, however often a help names it: none reaches
// --help or the manual page. "{seed}" is not one of the help's: it is what an --export name holds.
TEST(HeadlessOptions, NoPlaceholderOfTheHelpReachesTheUser)
{
    // Matches braces around lower-case letters and spaces, beginning with a letter. The lookahead
    // lets {seed} pass and nothing longer, so {seeds} would still be reported.
    const std::regex placeholder(R"(\{(?!seed\})[a-z][a-z ]*\})");
    const std::pair<const char*, std::string> texts[] = {
        { "--help", HeadlessUsage() },
        { "the manual page's OPTIONS", ManualPageOptions() },
        { "the manual page's synopsis", ManualPageSynopsis() },
    };
    for (const auto& [name, text] : texts) {
        std::smatch found;
        EXPECT_FALSE(std::regex_search(text, found, placeholder)) << name << " shows " << found.str();
    }
}

// What dapplix hands to the window program reads back as the options it read, bytes and all, for
// every option of the table: an option that did not reach the window program would be lost for every
// run that draws.
TEST(HeadlessOptions, EveryOptionHandedOnReadsBackTheSame)
{
    // Each option of the table needs a place in one of these lines, or in answered below. The
    // values are chosen to be hard to hand on: a space, an equals sign, a line break and the byte
    // 0xFF in file names, the highest seed, and the scale 1.1, which has no exact binary form and
    // must still read back as the same double.
    const std::vector<std::string> lines[] = {
        { "--run", "random", "--export", "a b=c.png", "--run", "lasvegas", "--export", "x\n\xff.pdf" },
        { "--run", "random", "--seed", "0..18446744073709551615", "--json", "--export", "p/{seed}.png", "--jobs", "1" },
        { "--export", "s.png", "--size", "16384x1", "--scale", "1" },
        { "--export", "s.png", "--size", "30x20", "--scale", "1.1" },
        { "--run", "lasvegas", "--seed", "5..8", "--summary", "--jobs", "1024" },
        { "--export=-.png", "--size=20x10", "--" },
        { "--stream", "--lcg", "65539,0,2^31", "--seed", "1" },
    };
    // Answered by dapplix itself, so never handed on.
    const std::set<std::string_view> answered = { "--help", "--version" };
    for (const LongOption& option : LongOptions()) {
        const bool given = std::ranges::any_of(lines, [&](const std::vector<std::string>& line) {
            return std::ranges::any_of(line, [&](const std::string& arg) {
                // The equals sign is part of the prefix, so an option whose name merely begins
                // like this one does not count as given.
                return arg == option.name || arg.starts_with(std::string(option.name) + "=");
            });
        });
        EXPECT_TRUE(given || answered.contains(option.name)) << option.name << " is in no line handed on";
    }
    for (const std::vector<std::string>& line : lines) {
        const HeadlessParse parse = ParseHeadlessOptions(line);
        ASSERT_EQ(ErrorOrNone(parse), "") << testing::PrintToString(line);
        const std::vector<std::string> handed = OptionsAsArguments(line);
        const std::optional<HeadlessOptions> back = OptionsFromArguments(handed);
        ASSERT_TRUE(back.has_value()) << testing::PrintToString(handed);
        // The options are compared as a whole with what the first parse gave, not with the texts,
        // since the handed arguments may be spelled differently.
        EXPECT_TRUE(*back == parse.Value()) << "handed " << testing::PrintToString(handed);
    }
}

TEST(HeadlessOptions, ArgumentsNotHandedOnByDapplixAreRefused)
{
    const std::string mark(kParsedOptionsMark);
    // The mark must be there, and it is not enough: alone or given twice it is refused too. After
    // the mark, "--run nothing" and "--seed 5" are lines that ParseHeadlessOptions refuses as
    // well, the first for its unknown task and the second for want of a --run.
    const std::vector<std::string> refused[] = {
        {},
        { "--run", "random" },
        { "run=32772" },
        { mark, "run=32772" },
        { mark, "--run", "nothing" },
        { mark, "--seed", "5" },
        { mark, "--help" },
        { mark, "--version" },
        { mark, mark },
    };
    for (const std::vector<std::string>& args : refused)
        EXPECT_FALSE(OptionsFromArguments(args).has_value()) << testing::PrintToString(args);
}

} // namespace
