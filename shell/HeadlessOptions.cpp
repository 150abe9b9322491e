#include "shell/HeadlessOptions.h"

#include "engine/Commands.h"
#include "shell/PictureFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <string_view>

namespace {

const std::map<std::string, UINT, std::less<>> kTasks = {
    { "random", ID_TASK_RANDOM_TEST },
    { "lasvegas", ID_TASK_LASVEGAS },
};

std::optional<std::uint64_t> ParseSeed(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())) || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// "N" or "A..B" with A <= B, each a seed.
bool ParseSeedRange(const std::string& text, HeadlessOptions& options)
{
    const size_t dots = text.find("..");
    options.seed = ParseSeed(text.substr(0, dots));
    if (dots == std::string::npos)
        return options.seed.has_value();
    options.lastSeed = ParseSeed(text.substr(dots + 2));
    return options.seed && options.lastSeed && *options.seed <= *options.lastSeed;
}

constexpr unsigned kMaxJobs = 1024;

std::optional<unsigned> ParseJobs(const std::string& text)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())) || error != std::errc() || stop != end
        || value < 1 || value > kMaxJobs)
        return std::nullopt;
    return value;
}

// The option's value: the text after "=" of --option=value, else the next argument (i then moves
// past it); none when there is no next argument.
std::optional<std::string> TakeValue(
    const std::vector<std::string>& args, size_t& i, const std::optional<std::string>& inlineValue)
{
    if (inlineValue)
        return inlineValue;
    if (i + 1 < args.size())
        return args[++i];
    return std::nullopt;
}

// The largest side of an exported picture, in pixels.
constexpr int kMaxPictureSide = 16384;
const std::string kMaxPictureSideText = std::to_string(kMaxPictureSide);

// "WxH", each a decimal from 1 to kMaxPictureSide.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto number = [](std::string_view digits, int& value) {
        const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return !digits.empty() && std::isdigit(static_cast<unsigned char>(digits.front())) && error == std::errc()
            && stop == digits.data() + digits.size() && value >= 1 && value <= kMaxPictureSide;
    };
    const std::string_view all(text);
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

// A device pixel ratio: a decimal from 1 to 4, such as 1.5.
bool ParseScale(const std::string& text, double& scale)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, scale, std::chars_format::fixed);
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) && error == std::errc()
        && stop == end && scale >= 1 && scale <= 4;
}

// "", "dir/" and "dir/.png" name no file, or a suffix with no name in front of it.
bool HasEmptyFileName(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return name.empty() || (name.size() == 4 && PictureFormatOf("x" + name) != PictureFormat::None);
}

} // namespace

bool IsHeadlessCommandLine(const std::vector<std::string>& args)
{
    const auto optionsEnd = std::ranges::find(args, "--");
    return std::any_of(args.begin(), optionsEnd, [](const std::string& arg) { return arg.starts_with("--"); });
}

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

HeadlessParse ParseHeadlessOptions(const std::vector<std::string>& args, ArgumentQuoting quote)
{
    HeadlessParse result;
    HeadlessOptions& options = result.options;
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };

    bool sizeGiven = false;
    std::optional<std::string> scale;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--" ends the options; a run without a window takes no other arguments.
        const bool optionsEnd = arg == "--";
        if (optionsEnd && i + 1 == args.size())
            break;
        if (!arg.starts_with("--") || optionsEnd)
            return fail("unexpected argument " + quote(args[optionsEnd ? i + 1 : i]) + " (see dapplix --help)");
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const std::optional<std::string> inlineValue
            = equals == std::string::npos ? std::nullopt : std::optional(arg.substr(equals + 1));

        bool* flag = name == "--json" ? &options.json
            : name == "--summary"     ? &options.summary
            : name == "--help"        ? &options.help
            : name == "--version"     ? &options.version
                                      : nullptr;
        if (flag) {
            if (inlineValue)
                return fail("option " + name + " takes no value");
            *flag = true;
        } else if (name == "--run" || name == "--seed" || name == "--export" || name == "--size" || name == "--scale"
            || name == "--jobs") {
            const std::optional<std::string> value = TakeValue(args, i, inlineValue);
            if (!value)
                return fail("option " + name + " needs a value");
            if ((name == "--seed" && options.seed) || (name == "--size" && sizeGiven) || (name == "--scale" && scale)
                || (name == "--jobs" && options.jobs))
                return fail("option " + name + " is given twice");
            if (name == "--run") {
                const auto task = kTasks.find(*value);
                if (task == kTasks.end())
                    return fail("--run: unknown task " + quote(*value) + " (random or lasvegas)");
                options.steps.push_back({ .command = task->second, .exportPath = {} });
            } else if (name == "--export") {
                if (HasEmptyFileName(*value))
                    return fail("--export: " + quote(*value) + " has an empty file name");
                if (PictureFormatOf(*value) == PictureFormat::None)
                    return fail("--export: " + quote(*value) + " must end in .png or .pdf");
                options.steps.push_back({ .exportPath = *value });
            } else if (name == "--size") {
                if (!ParseSize(*value, options.width, options.height))
                    return fail("--size: " + quote(*value) + " is not WxH with width and height from 1 to "
                        + kMaxPictureSideText);
                sizeGiven = true;
            } else if (name == "--scale") {
                scale = *value;
            } else if (name == "--jobs") {
                options.jobs = ParseJobs(*value);
                if (!options.jobs)
                    return fail("--jobs: " + quote(*value) + " is not a number of threads from 1 to "
                        + std::to_string(kMaxJobs));
            } else if (!ParseSeedRange(*value, options)) {
                return fail("--seed: " + quote(*value)
                    + " is not a decimal integer N or a range A..B with A <= B, each from 0 to "
                      "18446744073709551615");
            }
        } else {
            return fail("unknown option " + quote(arg) + " (see dapplix --help)");
        }
    }
    if (sizeGiven && std::ranges::none_of(options.steps, &HeadlessStep::IsExport))
        return fail("--size needs --export FILE");
    if (scale) {
        if (std::ranges::none_of(options.steps, &HeadlessStep::IsExport))
            return fail("--scale needs --export FILE");
        if (!ParseScale(*scale, options.scale))
            return fail("--scale: " + quote(*scale) + " is not a number from 1 to 4");
        const long scaledWidth = std::lround(options.width * options.scale);
        const long scaledHeight = std::lround(options.height * options.scale);
        if (scaledWidth > kMaxPictureSide || scaledHeight > kMaxPictureSide)
            return fail("--scale: " + *scale + " makes the picture " + std::to_string(scaledWidth) + "x"
                + std::to_string(scaledHeight) + " pixels, more than " + kMaxPictureSideText + " a side");
    }
    if (options.seed && std::ranges::all_of(options.steps, &HeadlessStep::IsExport))
        return fail("--seed needs --run TASK: without a command nothing reads the clock");
    for (const HeadlessStep& step : options.steps) {
        const bool hasPlaceholder = step.exportPath.find("{seed}") != std::string::npos;
        if (step.IsExport() && options.summary && hasPlaceholder)
            return fail("--export: " + quote(step.exportPath)
                + " has {seed}, but with --summary it is one picture of the whole range");
        if (step.IsExport() && options.lastSeed && !options.summary && !hasPlaceholder)
            return fail("--export: " + quote(step.exportPath)
                + " needs {seed} in its name with a range of seeds, or each seed would overwrite it");
        if (hasPlaceholder && !options.seed)
            return fail("--export: " + quote(step.exportPath) + " has {seed} but no --seed gives it");
    }
    if (options.summary && !options.lastSeed)
        return fail("--summary needs a range of seeds, --seed A..B");
    if (options.jobs && !options.lastSeed)
        return fail("--jobs needs a range of seeds, --seed A..B");
    if (options.jobs > 1u && !options.summary && std::ranges::any_of(options.steps, &HeadlessStep::IsExport))
        return fail("--jobs: pictures are drawn on one thread; leave out --jobs with --export");
    return result;
}

std::string HeadlessUsage()
{
    return std::string(
               "Usage: dapplix [FILE]                     open the window (the platform's /p, /pt ... switches apply)\n"
               "       dapplix [--run TASK] [--export FILE] ... [--seed N|A..B] [--json]\n"
               "               [--summary] [--jobs N] [--size WxH] [--scale F]\n"
               "       dapplix --help | --version\n"
               "\n"
               "Runs the demonstrations without a window, on one new document, in the order given.\n"
               "  --run TASK   random (test the distribution of random numbers) or\n"
               "               lasvegas (Las Vegas algorithm colouring); may be repeated\n"
               "  --seed N     use N (0 to 18446744073709551615) as the clock reading for every\n"
               "               command; only its low 32 bits seed the generator (only with --run)\n"
               "  --seed A..B  run the commands once per seed from A to B (A <= B), in order,\n"
               "               each on a new document; with --json one line per seed; an\n"
               "               --export name then needs {seed}, which becomes the seed\n"
               "               (pics/{seed}.png); Ctrl+C stops after a whole seed\n"
               "  --summary    with a range: instead of a line per seed, one line of JSON saying\n"
               "               what the whole range shows (see the manual page); each --export\n"
               "               then draws it: the seeds' p-values and z-scores in bins\n"
               "  --jobs N     threads for a range (1 to 1024); every core the process may use\n"
               "               unless given; the output is the same on any number\n"
               "  --json       print the document as one line of JSON:\n"
               "               {\"mode\",\"caption\",\"maxCount\",\"data\",\"seeds\",\"statistics\"}\n"
               "  --export FILE  write the picture the window would show after the commands\n"
               "               before it: FILE.png (its pixels) or FILE.pdf (one printed page);\n"
               "               may follow each --run; a failed export stops the run with status 2\n"
               "               and keeps the pictures already written\n"
               "  --size WxH   every exported picture's width and height in pixels, 1 to ")
        + kMaxPictureSideText + "\n"
        + "               each; 800x600 unless given (only with --export)\n"
          "  --scale F    the pictures as a screen of F device pixels per pixel shows them\n"
          "               (1 to 4, e.g. 1.5): F times as many pixels each way, text at\n"
          "               F times 96 pixels per inch (only with --export)\n"
          "  --help       show this help\n"
          "  --version    show the version\n"
          "  --           ends the options: an argument after it is a FILE, even one that\n"
          "               begins with - or /\n";
}
