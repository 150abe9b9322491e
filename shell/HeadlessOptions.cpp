/*
 * Turns the command line into HeadlessOptions, or into one message about the first thing wrong
 * with it. ParseHeadlessOptions walks the arguments from left to right, looks each name up in the
 * option table and lets ReadValue check and store the value. Rules that involve several options
 * wait for CheckTogether, after the last argument, so those options may come in any order. Steps
 * are the exception: they are kept in the order given, because an export shows what the commands
 * before it left.
 */
#include "shell/HeadlessOptions.h"

#include "engine/Tasks.h"
#include "platform/core/TerminalName.h"
#include "shell/LongOptions.h"
#include "shell/PictureFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <string_view>
#include <type_traits>

namespace {

// A value or a rule that holds, or the message about the one that does not.
using Check = Result<void, std::string>;

// A decimal of the type from the option's lowest to its highest value: digits only, nothing after.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, const LongOption& option)
{
    // from_chars would accept a leading minus sign for signed and floating types, and fixed
    // floating format also knows words such as "inf"; the test of the first character shuts these
    // out. Comparing stop with end refuses trailing text, so "12a" fails although 12 was read.
    // Fixed format stops at an exponent, so "1e2" fails in the same way.
    Number value {};
    const char* end = text.data() + text.size();
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<Number>)
        read = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    else
        read = std::from_chars(text.data(), end, value);
    const auto [stop, error] = read;
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())) || error != std::errc() || stop != end
        || value < static_cast<Number>(option.lowest) || value > static_cast<Number>(option.highest))
        return std::nullopt;
    return value;
}

// "N" or "A..B" with A <= B.
bool ReadSeeds(std::string_view text, const LongOption& option, HeadlessOptions& options)
{
    // For "5..9" dots is 1, so the parts are "5" and "9". Without dots the first substr takes the
    // whole text and lastSeed stays empty, which is how the rest of the program tells a single
    // seed from a range. "5..5" is still a range, of one seed.
    const size_t dots = text.find("..");
    options.seed = ParseNumber<std::uint64_t>(text.substr(0, dots), option);
    if (dots == std::string_view::npos)
        return options.seed.has_value();
    options.lastSeed = ParseNumber<std::uint64_t>(text.substr(dots + 2), option);
    return options.seed && options.lastSeed && *options.seed <= *options.lastSeed;
}

// "WxH".
bool ReadSize(std::string_view text, const LongOption& option, HeadlessOptions& options)
{
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    const std::optional<int> width = ParseNumber<int>(text.substr(0, x), option);
    const std::optional<int> height = ParseNumber<int>(text.substr(x + 1), option);
    if (!width || !height)
        return false;
    options.width = *width;
    options.height = *height;
    return true;
}

// "", "dir/" and "dir/.png" name no file, or a suffix with no name in front of it.
bool HasEmptyFileName(const std::string& path)
{
    // An "x" is put in front because a bare ".png" is a name without an extension to many path
    // functions; "x.png" shows whether the four characters are a picture suffix. Such a name is
    // then refused as empty.
    const std::string name = std::filesystem::path(path).filename().string();
    return name.empty() || (name.size() == 4 && PictureFormatOf("x" + name) != PictureFormat::None);
}

std::string RunNames()
{
    std::string names;
    for (const Task& task : Tasks())
        if (!task.runName.empty())
            names += (names.empty() ? "" : " or ") + std::string(task.runName);
    return names;
}

// Reads the option's value into the options.
Check ReadValue(const LongOption& option, const std::string& value, HeadlessOptions& options)
{
    const std::string named = std::string(option.name) + ": " + QuotedArgument(value);
    // Built before the switch because the seeds, size, scale and threads cases share it; the task
    // and picture cases word their own messages.
    const Check notGood = Check::Failure(named + " is not " + std::string(option.meaning) + " from "
        + std::to_string(option.lowest) + " to " + std::to_string(option.highest));
    switch (option.value) {
    case OptionValue::Task: {
        const Task* task = TaskByRunName(value);
        if (!task)
            return Check::Failure(
                std::string(option.name) + ": unknown task " + QuotedArgument(value) + " (" + RunNames() + ")");
        options.steps.push_back({ .command = task->command, .exportPath = {} });
        return {};
    }
    case OptionValue::Picture:
        if (HasEmptyFileName(value))
            return Check::Failure(named + " has an empty file name");
        if (PictureFormatOf(value) == PictureFormat::None)
            return Check::Failure(named + " must end in .png or .pdf");
        // The command is left at 0, and that is what makes IsExport true for this step.
        options.steps.push_back({ .exportPath = value });
        return {};
    case OptionValue::Seeds: return ReadSeeds(value, option, options) ? Check() : notGood;
    case OptionValue::Size: return ReadSize(value, option, options) ? Check() : notGood;
    case OptionValue::Scale: {
        const std::optional<double> scale = ParseNumber<double>(value, option);
        // The fallback of 1 only keeps the field valid; a scale that does not parse still returns
        // the failure on the next line.
        options.scale = scale.value_or(1);
        return scale ? Check() : notGood;
    }
    case OptionValue::Threads:
        options.jobs = ParseNumber<unsigned>(value, option);
        return options.jobs ? Check() : notGood;
    case OptionValue::None:
    case OptionValue::EndsTheOptions: break;
    }
    return {};
}

// Tells whether the options supply what another option depends on. With no steps at all, all_of is
// true and none_of is true, so an empty run counts as having neither a command nor an export.
bool Has(const HeadlessOptions& options, OptionNeeds needs)
{
    switch (needs) {
    case OptionNeeds::Command: return !std::ranges::all_of(options.steps, &HeadlessStep::IsExport);
    case OptionNeeds::Export: return !DrawsNothing(options);
    case OptionNeeds::Range: return options.lastSeed.has_value();
    case OptionNeeds::Nothing: break;
    }
    return true;
}

std::string Needed(OptionNeeds needs)
{
    switch (needs) {
    case OptionNeeds::Command: return "--run TASK: without a command nothing reads the clock";
    case OptionNeeds::Export: return "--export FILE";
    case OptionNeeds::Range: return "a range of seeds, --seed A..B";
    case OptionNeeds::Nothing: break;
    }
    return {};
}

// What the options ask of each other once the whole line is read.
Check CheckTogether(const HeadlessOptions& options, const std::set<std::string_view>& given)
{
    // Only options that were really given are checked, so a default value cannot raise a complaint
    // about something the user did not write.
    for (const LongOption& option : LongOptions())
        if (given.contains(option.name) && !Has(options, option.needs))
            return Check::Failure(std::string(option.name) + " needs " + Needed(option.needs));
    // The limit for a side comes from the --size entry of the option table, which has to be there.
    // ReadSize holds the unscaled sides to it, and the scale can push them past it again: 800 wide
    // at scale 1.5 is 1200 pixels, and that product is what counts.
    const int largest = static_cast<int>(FindLongOption("--size")->highest);
    const long scaledWidth = std::lround(options.width * options.scale);
    const long scaledHeight = std::lround(options.height * options.scale);
    if (scaledWidth > largest || scaledHeight > largest) {
        std::string scale(32, '\0');
        scale.resize(std::to_chars(scale.data(), scale.data() + scale.size(), options.scale).ptr - scale.data());
        return Check::Failure("--scale: " + scale + " makes the picture " + std::to_string(scaledWidth) + "x"
            + std::to_string(scaledHeight) + " pixels, more than " + std::to_string(largest) + " a side");
    }
    // The rules for {seed} follow from how many pictures a step writes. With --seed 1..3, "p.png"
    // is refused, while "p{seed}.png" becomes p1.png, p2.png and p3.png through ExportPathForSeed.
    // A summary draws once for the whole range, so there the placeholder is refused instead.
    for (const HeadlessStep& step : options.steps) {
        const bool hasPlaceholder = step.exportPath.find("{seed}") != std::string::npos;
        if (step.IsExport() && options.summary && hasPlaceholder)
            return Check::Failure("--export: " + QuotedArgument(step.exportPath)
                + " has {seed}, but with --summary it is one picture of the whole range");
        if (step.IsExport() && options.lastSeed && !options.summary && !hasPlaceholder)
            return Check::Failure("--export: " + QuotedArgument(step.exportPath)
                + " needs {seed} in its name with a range of seeds, or each seed would overwrite it");
        if (hasPlaceholder && !options.seed)
            return Check::Failure(
                "--export: " + QuotedArgument(step.exportPath) + " has {seed} but no --seed gives it");
    }
    if (options.summary)
        for (const HeadlessStep& step : options.steps)
            if (const Task* task = TaskByCommand(step.command); task && !task->summary)
                return Check::Failure(
                    "--summary: --run " + std::string(task->runName) + " has no summary of a range of seeds");
    // An empty optional compares as less than any value, so this is false when --jobs was not
    // given. --jobs 1 is accepted with exports, and so is any count with --summary.
    if (options.jobs > 1u && !options.summary && !DrawsNothing(options))
        return Check::Failure("--jobs: pictures are drawn on one thread; leave out --jobs with --export");
    return {};
}

} // namespace

bool IsHeadlessCommandLine(const std::vector<std::string>& args)
{
    // Without a "--" find returns the end and all arguments are looked at. With one, the range
    // stops before it, so in "-- --json" nothing counts as a long option.
    const auto optionsEnd = std::ranges::find(args, "--");
    return std::any_of(args.begin(), optionsEnd, [](const std::string& arg) { return arg.starts_with("--"); });
}

bool DrawsNothing(const HeadlessOptions& options)
{
    return std::ranges::none_of(options.steps, &HeadlessStep::IsExport);
}

// The search goes on behind the number just inserted, so each placeholder is replaced once:
// "a{seed}-{seed}.png" with seed 42 becomes "a42-42.png". A path without the placeholder comes
// back unchanged.
std::string ExportPathForSeed(const std::string& path, std::uint64_t seed)
{
    constexpr std::string_view placeholder = "{seed}";
    const std::string number = std::to_string(seed);
    std::string result = path;
    for (size_t at = result.find(placeholder); at != std::string::npos;
         at = result.find(placeholder, at + number.size()))
        result.replace(at, placeholder.size(), number);
    return result;
}

HeadlessParse ParseHeadlessOptions(const std::vector<std::string>& args)
{
    HeadlessOptions options;
    auto fail = [](std::string message) { return HeadlessParse::Failure(std::move(message)); };
    // Holds the names from the option table, not the arguments, so "--seed=1" and "--seed 1" count
    // as the same option.
    std::set<std::string_view> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A run without a window takes no other arguments, not even after "--".
        if (arg == "--" && i + 1 == args.size())
            break;
        if (!arg.starts_with("--") || arg == "--")
            return fail(
                "unexpected argument " + QuotedArgument(args[arg == "--" ? i + 1 : i]) + " (see dapplix --help)");
        // For "--seed=5" equals is 6, which gives the name "--seed" and the value "5". Without an
        // equals sign substr takes the whole argument as the name.
        const size_t equals = arg.find('=');
        const LongOption* option = FindLongOption(std::string_view(arg).substr(0, equals));
        if (!option || option->value == OptionValue::EndsTheOptions)
            return fail("unknown option " + QuotedArgument(arg) + " (see dapplix --help)");
        // An empty value is not a missing one: "--export=" carries an empty string on to
        // ReadValue, which refuses it there, while "--export" alone takes the next argument.
        const std::optional<std::string> inlineValue
            = equals == std::string::npos ? std::nullopt : std::optional(arg.substr(equals + 1));
        if (option->value == OptionValue::None) {
            if (inlineValue)
                return fail("option " + std::string(option->name) + " takes no value");
            // The table entry holds a pointer to the bool member to set. Flags skip the check for
            // duplicates below, so giving one twice does no harm.
            options.*option->flag = true;
            given.insert(option->name);
            continue;
        }
        if (!inlineValue && i + 1 == args.size())
            return fail("option " + std::string(option->name) + " needs a value");
        // Moves i past the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like, even if it starts with "--".
        const std::string value = inlineValue ? *inlineValue : args[++i];
        if (!option->repeatable && given.contains(option->name))
            return fail("option " + std::string(option->name) + " is given twice");
        given.insert(option->name);
        TRY(ReadValue(*option, value, options));
    }
    TRY(CheckTogether(options, given));
    return options;
}
