/*
 * Turns a command line into HeadlessOptions in two passes. The first walks the arguments from left
 * to right, looks each option up in the table and lets ReadValue convert its value, so the steps
 * keep the order in which they were typed. The second, CheckTogether, runs only once the whole
 * line is read, because options may come in any order and the rules between them need all of them.
 * The first failure ends the parse with its message, so a caller never receives half-filled
 * options.
 */
#include "cli/HeadlessOptions.h"

#include "cli/LongOptions.h"
#include "cli/PictureFormat.h"
#include "engine/Tasks.h"
#include "platform/core/TerminalName.h"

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
    Number value {};
    const char* end = text.data() + text.size();
    std::from_chars_result read;
    // The fixed format knows no exponent: for "1e1" the read stops at the "e", and the test that
    // nothing follows then refuses it.
    if constexpr (std::is_floating_point_v<Number>)
        read = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    else
        read = std::from_chars(text.data(), end, value);
    const auto [stop, error] = read;
    // The first character must be a digit because from_chars by itself also accepts a minus sign
    // and, for a double, "inf" and "nan". A value too large for the type comes back as an error,
    // so it does not reach the range test wrapped round.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())) || error != std::errc() || stop != end
        || value < static_cast<Number>(option.lowest) || value > static_cast<Number>(option.highest))
        return std::nullopt;
    return value;
}

// "N" or "A..B" with A <= B.
bool ReadSeeds(std::string_view text, const LongOption& option, HeadlessOptions& options)
{
    const size_t dots = text.find("..");
    // Without dots this takes the whole text, since substr(0, npos) runs to the end. "5..9" gives
    // seed 5 here and lastSeed 9 below.
    options.seed = ParseNumber<std::uint64_t>(text.substr(0, dots), option);
    if (dots == std::string_view::npos)
        return options.seed.has_value();
    options.lastSeed = ParseNumber<std::uint64_t>(text.substr(dots + 2), option);
    // Equal ends pass: "7..7" is a range of one seed, and it still counts as a range because
    // lastSeed is set.
    return options.seed && options.lastSeed && *options.seed <= *options.lastSeed;
}

// "WxH".
bool ReadSize(std::string_view text, const LongOption& option, HeadlessOptions& options)
{
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    const std::optional<int> width = ParseNumber<int>(text.substr(0, x), option);
    // A second "x" ends up in this part, so "1x2x3" fails on the height "2x3".
    const std::optional<int> height = ParseNumber<int>(text.substr(x + 1), option);
    if (!width || !height)
        return false;
    options.width = *width;
    options.height = *height;
    return true;
}

// A decimal integer or a power of two 2^K, K up to 64.
std::optional<Unsigned128> ReadGeneratorNumber(std::string_view text)
{
    // The size is tested before text[2] is read, because a bare "2^" has no such character. The
    // limit of 64 also keeps the shift inside 128 bits; 2^64 itself needs 65 bits, which is why
    // the result is not a 64-bit integer.
    if (text.starts_with("2^")) {
        unsigned power = 0;
        const auto [stop, error] = std::from_chars(text.data() + 2, text.data() + text.size(), power);
        if (text.size() == 2 || !std::isdigit(static_cast<unsigned char>(text[2])) || error != std::errc()
            || stop != text.data() + text.size() || power > 64)
            return std::nullopt;
        return Unsigned128 { 1 } << power;
    }
    // Twenty digits are enough for 2^64 = 18446744073709551616, and no number of that length can
    // overflow 128 bits. Larger values such as 99999999999999999999 still pass here and are left
    // to the range tests in ReadGenerator. Leading zeros count towards the twenty.
    if (text.empty() || text.size() > 20 || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    Unsigned128 value = 0;
    for (const char digit : text)
        value = value * 10 + static_cast<unsigned>(digit - '0');
    return value;
}

// Writes the digits from the lowest up, each put in front of the last, because std::to_string has
// no 128-bit overload. The loop tests at its end so that 0 gives "0" and not an empty text.
std::string Decimal(Unsigned128 value)
{
    std::string digits;
    do
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    while ((value /= 10) != 0);
    return digits;
}

// "A,C,M" with 2 <= M <= 2^64 and A, C below M.
Check ReadGenerator(const LongOption& option, std::string_view text, HeadlessOptions& options)
{
    const std::string named = std::string(option.name) + ": " + QuotedArgument(std::string(text));
    const size_t first = text.find(',');
    const size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
    // Exactly two commas are required. An empty field, as in "5,,8", gets past this test and is
    // refused below as the number C.
    if (second == std::string_view::npos || text.find(',', second + 1) != std::string_view::npos)
        return Check::Failure(named + " is not A,C,M: three numbers, each in decimal or as 2^K");
    const std::string_view parts[]
        = { text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1) };
    const char* names[] = { "A", "C", "M" };
    Unsigned128 numbers[3] {};
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<Unsigned128> number = ReadGeneratorNumber(parts[i]);
        if (!number)
            return Check::Failure(named + ": " + names[i] + " = " + QuotedArgument(std::string(parts[i]))
                + " is not a number in decimal or as 2^K (K up to 64)");
        numbers[i] = *number;
    }
    const auto [a, c, m] = numbers;
    // M is tested before A and C because it is their bound. "65539,0,2^31" arrives here as 65539,
    // 0 and 2147483648 and passes both tests.
    if (m < 2 || m > Unsigned128 { 1 } << 64)
        return Check::Failure(named + ": M = " + Decimal(m) + " is not from 2 to 2^64");
    for (size_t i = 0; i < 2; ++i)
        if (numbers[i] >= m)
            return Check::Failure(
                named + ": " + names[i] + " = " + Decimal(numbers[i]) + " is not below M = " + Decimal(m));
    // The casts lose nothing: A and C are below M, which is at most 2^64, so both fit in 64 bits.
    // M can be 2^64 itself and therefore stays in the wide type.
    options.lcg
        = Lcg { .multiplier = static_cast<std::uint64_t>(a), .increment = static_cast<std::uint64_t>(c), .modulus = m };
    return {};
}

// "", "dir/" and "dir/.png" name no file, or a suffix with no name in front of it.
bool HasEmptyFileName(const std::string& path)
{
    // A bare suffix such as ".png" is four characters long; putting "x" in front makes it an
    // ordinary file name, so PictureFormatOf can tell whether it is a picture suffix. Another
    // four-character name, such as "plot", is not caught here.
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
    // Built from the table before the switch, for the cases that read numbers. For --jobs it ends
    // in "is not a number of threads from 1 to 1024". The other cases write their own messages.
    const Check notGood = Check::Failure(named + " is not " + std::string(option.meaning) + " from "
        + std::to_string(option.lowest) + " to " + std::to_string(option.highest));
    switch (option.value) {
    case OptionValue::Task: {
        const Task* task = TaskByRunName(value);
        if (!task)
            return Check::Failure(
                std::string(option.name) + ": unknown task " + QuotedArgument(value) + " (" + RunNames() + ")");
        // IsExport takes command 0 for an export, so a task that can be run by name must have a
        // command other than 0.
        options.steps.push_back({ .command = task->command, .exportPath = {} });
        return {};
    }
    case OptionValue::Picture:
        // Comes before the suffix test, so that a path such as "pics/" is reported for its missing
        // name and not for its ending.
        if (HasEmptyFileName(value))
            return Check::Failure(named + " has an empty file name");
        if (PictureFormatOf(value) == PictureFormat::None)
            return Check::Failure(named + " must end in .png or .pdf");
        // Leaves command at 0, which is what marks the step as an export.
        options.steps.push_back({ .exportPath = value });
        return {};
    case OptionValue::Seeds: return ReadSeeds(value, option, options) ? Check() : notGood;
    case OptionValue::Size: return ReadSize(value, option, options) ? Check() : notGood;
    case OptionValue::Scale: {
        const std::optional<double> scale = ParseNumber<double>(value, option);
        options.scale = scale.value_or(1);
        return scale ? Check() : notGood;
    }
    case OptionValue::Threads:
        options.jobs = ParseNumber<unsigned>(value, option);
        return options.jobs ? Check() : notGood;
    case OptionValue::Generator: return ReadGenerator(option, value, options);
    // The parser deals with both kinds before it calls this function; they are listed to keep the
    // switch complete.
    case OptionValue::None:
    case OptionValue::EndsTheOptions: break;
    }
    return {};
}

// Tells whether the line meets a need from the table. CheckTogether asks this only for options
// that were given, and takes the wording of a refusal from Needed.
bool Has(const HeadlessOptions& options, OptionNeeds needs)
{
    switch (needs) {
    // all_of is true for an empty list, so a line with no steps has no command, just like one with
    // exports alone.
    case OptionNeeds::Command: return options.stream || !std::ranges::all_of(options.steps, &HeadlessStep::IsExport);
    case OptionNeeds::Export: return !DrawsNothing(options);
    case OptionNeeds::Range: return options.lastSeed.has_value();
    case OptionNeeds::Nothing: break;
    }
    return true;
}

std::string Needed(OptionNeeds needs)
{
    switch (needs) {
    case OptionNeeds::Command: return "--run TASK or --stream: without either nothing reads the clock";
    case OptionNeeds::Export: return "--export FILE";
    case OptionNeeds::Range: return "a range of seeds, --seed A..B";
    case OptionNeeds::Nothing: break;
    }
    return {};
}

// --stream writes the generator's bytes alone.
Check CheckStream(const HeadlessOptions& options)
{
    // --summary, --jobs, --size and --scale need no test of their own: each needs a range or an
    // export, and neither can stand beside --stream.
    if (!options.stream)
        return {};
    if (!options.steps.empty())
        return Check::Failure("--stream writes the generator's bytes alone; leave out --run and --export");
    if (options.lastSeed)
        return Check::Failure("--stream starts after one seed N, not a range");
    if (options.json)
        return Check::Failure("--stream writes raw bytes; leave out --json");
    return {};
}

// --lcg is for the demonstrations that take another generator, and --stream.
Check CheckGenerator(const HeadlessOptions& options)
{
    if (!options.lcg)
        return {};
    std::string takers;
    for (const Task& task : Tasks())
        if (task.takesLcg)
            takers += "--run " + std::string(task.runName) + " or ";
    takers += "--stream";
    // One task that keeps its own generator refuses the whole line, even beside another that would
    // take --lcg. A step without a task, for which the lookup gives null, neither refuses the
    // option nor counts as a taker.
    bool taken = options.stream;
    for (const HeadlessStep& step : options.steps) {
        const Task* task = TaskByCommand(step.command);
        if (task && !task->takesLcg)
            return Check::Failure("--lcg: --run " + std::string(task->runName) + " keeps the program's own generator; "
                + takers + " takes another");
        taken = taken || task;
    }
    if (!taken)
        return Check::Failure("--lcg needs " + takers);
    return {};
}

// What the options ask of each other once the whole line is read.
Check CheckTogether(const HeadlessOptions& options, const std::set<std::string_view>& given)
{
    // Goes through the table and not the line, so when several needs are unmet the option that
    // stands first in the table is reported.
    for (const LongOption& option : LongOptions())
        if (given.contains(option.name) && !Has(options, option.needs))
            return Check::Failure(std::string(option.name) + " needs " + Needed(option.needs));
    // The side limit of --size holds again after scaling: 800x600 at 1.5 becomes 1200x900 and
    // passes, while a side of 16384 at 1.5 becomes 24576 and fails. The lookup's result is used
    // directly, so the table must keep an entry named --size.
    const int largest = static_cast<int>(FindLongOption("--size")->highest);
    const long scaledWidth = std::lround(options.width * options.scale);
    const long scaledHeight = std::lround(options.height * options.scale);
    if (scaledWidth > largest || scaledHeight > largest) {
        // to_chars writes the shortest text that reads back as the same double, in any locale, and
        // 32 characters hold it. The resize cuts the unused zeros off.
        std::string scale(32, '\0');
        scale.resize(std::to_chars(scale.data(), scale.data() + scale.size(), options.scale).ptr - scale.data());
        return Check::Failure("--scale: " + scale + " makes the picture " + std::to_string(scaledWidth) + "x"
            + std::to_string(scaledHeight) + " pixels, more than " + std::to_string(largest) + " a side");
    }
    // With seeds 1..3, "p-{seed}.png" names three files and "p.png" would name one three times;
    // with --summary there is a single picture, so the rule turns round. Steps that run a task
    // have an empty path and pass through all three tests.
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
    TRY(CheckStream(options));
    TRY(CheckGenerator(options));
    // An absent --jobs is an empty optional, which compares below any number and so passes. --jobs
    // 1 may stand beside an export.
    if (options.jobs > 1u && !options.summary && !DrawsNothing(options))
        return Check::Failure("--jobs: pictures are drawn on one thread; leave out --jobs with --export");
    return {};
}

} // namespace

// Looks only in front of the first "--", so in "-- --json" the last argument does not count.
// Without a "--" the search returns the end and the whole line is looked at.
bool IsHeadlessCommandLine(const std::vector<std::string>& args)
{
    const auto optionsEnd = std::ranges::find(args, "--");
    return std::any_of(args.begin(), optionsEnd, [](const std::string& arg) { return arg.starts_with("--"); });
}

bool DrawsNothing(const HeadlessOptions& options)
{
    return std::ranges::none_of(options.steps, &HeadlessStep::IsExport);
}

std::string ExportPathForSeed(const std::string& path, std::uint64_t seed)
{
    constexpr std::string_view placeholder = "{seed}";
    const std::string number = std::to_string(seed);
    std::string result = path;
    // The search resumes behind the number just inserted, so text already replaced is not scanned
    // again.
    for (size_t at = result.find(placeholder); at != std::string::npos;
         at = result.find(placeholder, at + number.size()))
        result.replace(at, placeholder.size(), number);
    return result;
}

HeadlessParse ParseHeadlessOptions(const std::vector<std::string>& args)
{
    HeadlessOptions options;
    auto fail = [](std::string message) { return HeadlessParse::Failure(std::move(message)); };
    // These are views of the names in the static option table, not of the arguments, so "--seed=5"
    // and "--seed 5" leave the same entry.
    std::set<std::string_view> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A run without a window takes no other arguments, not even after "--".
        if (arg == "--" && i + 1 == args.size())
            break;
        // The argument after "--" exists here, because a "--" in last place has already ended the
        // loop.
        if (!arg.starts_with("--") || arg == "--")
            return fail(
                "unexpected argument " + QuotedArgument(args[arg == "--" ? i + 1 : i]) + " (see dapplix --help)");
        // Only the first "=" splits, so "--export=a=b.png" has the value "a=b.png".
        const size_t equals = arg.find('=');
        const LongOption* option = FindLongOption(std::string_view(arg).substr(0, equals));
        // "--=x" has the name "--" and would find the entry that ends the options; the second test
        // refuses it as unknown.
        if (!option || option->value == OptionValue::EndsTheOptions)
            return fail("unknown option " + QuotedArgument(arg) + " (see dapplix --help)");
        // An empty value, as in "--seed=", differs from no value at all: it is passed on and
        // refused, and the next argument is not taken in its place.
        const std::optional<std::string> inlineValue
            = equals == std::string::npos ? std::nullopt : std::optional(arg.substr(equals + 1));
        if (option->value == OptionValue::None) {
            if (inlineValue)
                return fail("option " + std::string(option->name) + " takes no value");
            // The entry points at the bool to set, so each option of this kind must name one in
            // the table. Giving such an option twice does no harm.
            options.*option->flag = true;
            given.insert(option->name);
            continue;
        }
        if (!inlineValue && i + 1 == args.size())
            return fail("option " + std::string(option->name) + " needs a value");
        // Takes the next argument whatever it looks like: in "--seed --json" the text "--json" is
        // read as the seed and refused.
        const std::string value = inlineValue ? *inlineValue : args[++i];
        if (!option->repeatable && given.contains(option->name))
            return fail("option " + std::string(option->name) + " is given twice");
        given.insert(option->name);
        TRY(ReadValue(*option, value, options));
    }
    // Also runs for a line with --help or --version, so "--help --summary" fails for want of a
    // range.
    TRY(CheckTogether(options, given));
    return options;
}
