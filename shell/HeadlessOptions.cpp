#include "shell/HeadlessOptions.h"

#include "engine/Commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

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

// Reads the value of option `name`, given as "--name=value" or as the next argument.
std::optional<std::string> TakeValue(const std::vector<std::string>& args, size_t& i,
                                     const std::optional<std::string>& inlineValue)
{
    if (inlineValue)
        return inlineValue;
    if (i + 1 < args.size())
        return args[++i];
    return std::nullopt;
}

} // namespace

bool IsHeadlessCommandLine(const std::vector<std::string>& args)
{
    return std::ranges::any_of(args, [](const std::string& arg) { return arg.starts_with("--"); });
}

HeadlessParse ParseHeadlessOptions(const std::vector<std::string>& args)
{
    HeadlessParse result;
    HeadlessOptions& options = result.options;
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--"))
            return fail("unexpected argument '" + arg + "' (see dapplix --help)");
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const std::optional<std::string> inlineValue =
            equals == std::string::npos ? std::nullopt : std::optional(arg.substr(equals + 1));

        bool* flag = name == "--json" ? &options.json
                   : name == "--help" ? &options.help
                   : name == "--version" ? &options.version
                                         : nullptr;
        if (flag) {
            if (inlineValue)
                return fail("option " + name + " takes no value");
            *flag = true;
        } else if (name == "--run" || name == "--seed") {
            const std::optional<std::string> value = TakeValue(args, i, inlineValue);
            if (!value)
                return fail("option " + name + " needs a value");
            if (name == "--run") {
                const auto task = kTasks.find(*value);
                if (task == kTasks.end())
                    return fail("--run: unknown task '" + *value + "' (random or lasvegas)");
                options.commands.push_back(task->second);
            } else {
                options.seed = ParseSeed(*value);
                if (!options.seed)
                    return fail("--seed: '" + *value + "' is not a decimal integer from 0 to 18446744073709551615");
            }
        } else {
            return fail("unknown option '" + arg + "' (see dapplix --help)");
        }
    }
    return result;
}

std::string HeadlessUsage()
{
    return "Usage: dapplix [FILE]                     open the window (the platform's /p, /pt ... switches apply)\n"
           "       dapplix --run TASK [--run TASK ...] [--seed N] [--json]\n"
           "       dapplix --help | --version\n"
           "\n"
           "Runs the demonstrations without a window, on one new document, in the order given.\n"
           "  --run TASK   random (test the distribution of random numbers) or\n"
           "               lasvegas (Las Vegas algorithm colouring); may be repeated\n"
           "  --seed N     use N (0 to 18446744073709551615) as the clock reading for every\n"
           "               command; only its low 32 bits seed the generator\n"
           "  --json       print the document as one line of JSON:\n"
           "               {\"mode\",\"caption\",\"maxCount\",\"data\",\"seeds\"}\n"
           "  --help       show this help\n"
           "  --version    show the version\n";
}
