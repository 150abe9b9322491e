/*
 * Writes parsed options as a list of plain arguments and reads such a list back. The list opens
 * with a mark that tells it from an ordinary command line; after it come "name=value" fields, or a
 * bare name for a flag. Writer and reader must agree on the names, so a new option needs a line in
 * OptionsAsArguments and a case in ReadField. The help and version flags are not carried.
 */
#include "shell/ParsedOptions.h"

#include <charconv>

namespace {

template <typename Number>
std::string Decimal(Number value)
{
    // Room for the longest results: 20 digits for a 64-bit number and 24 characters for a double.
    // A double is written in the shortest form that reads back as the same value.
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

template <typename Number>
std::optional<Number> FromDecimal(std::string_view text)
{
    Number value {};
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x", an empty text and a value too large for the type
    // are all refused.
    if (text.empty() || error != std::errc() || stop != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Reads one "name=value" field into the options; false when it is not one.
bool ReadField(std::string_view field, HeadlessOptions& options)
{
    // Cut at the first '=', so an export path may hold more of them.
    const size_t equals = field.find('=');
    const std::string_view name = field.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
    if (name == "json" || name == "summary") {
        (name == "json" ? options.json : options.summary) = true;
        // A flag takes no value: "json=1" is refused, though the flag is already set by then. The
        // caller drops the options on false, so such leftovers do no harm.
        return equals == std::string_view::npos;
    }
    if (equals == std::string_view::npos)
        return false;
    if (name == "export") {
        options.steps.push_back({ .exportPath = std::string(value) });
        return true;
    }
    if (name == "run") {
        const std::optional<UINT> command = FromDecimal<UINT>(value);
        options.steps.push_back({ .command = command.value_or(0), .exportPath = {} });
        // False for an unreadable number, as an empty optional compares less than any value, and
        // for 0, which would turn the step into an export.
        return command > 0u;
    }
    if (name == "size") {
        const size_t x = value.find('x');
        const std::optional<int> width = FromDecimal<int>(value.substr(0, x));
        // Without an 'x' the whole text was read as the width; the height stays empty and the
        // field is refused.
        const std::optional<int> height
            = x == std::string_view::npos ? std::nullopt : FromDecimal<int>(value.substr(x + 1));
        options.width = width.value_or(0);
        options.height = height.value_or(0);
        return width && height;
    }
    if (name == "scale") {
        const std::optional<double> scale = FromDecimal<double>(value);
        options.scale = scale.value_or(0);
        return scale.has_value();
    }
    if (name == "jobs")
        return (options.jobs = FromDecimal<unsigned>(value)).has_value();
    if (name == "seed")
        return (options.seed = FromDecimal<std::uint64_t>(value)).has_value();
    if (name == "last-seed")
        return (options.lastSeed = FromDecimal<std::uint64_t>(value)).has_value();
    return false;
}

} // namespace

std::vector<std::string> OptionsAsArguments(const HeadlessOptions& options)
{
    std::vector<std::string> args { std::string(kParsedOptionsMark) };
    // The steps keep their order, since an export shows the document after the commands before it.
    for (const HeadlessStep& step : options.steps)
        args.push_back(step.IsExport() ? "export=" + step.exportPath : "run=" + Decimal(step.command));
    if (options.seed)
        args.push_back("seed=" + Decimal(*options.seed));
    if (options.lastSeed)
        args.push_back("last-seed=" + Decimal(*options.lastSeed));
    if (options.json)
        args.emplace_back("json");
    if (options.summary)
        args.emplace_back("summary");
    if (options.jobs)
        args.push_back("jobs=" + Decimal(*options.jobs));
    args.push_back("size=" + Decimal(options.width) + "x" + Decimal(options.height));
    args.push_back("scale=" + Decimal(options.scale));
    return args;
}

std::optional<HeadlessOptions> OptionsFromArguments(const std::vector<std::string>& args)
{
    if (args.empty() || args.front() != kParsedOptionsMark)
        return std::nullopt;
    HeadlessOptions options;
    // One bad field rejects the whole list, so no half-read options get out.
    for (size_t i = 1; i < args.size(); ++i)
        if (!ReadField(args[i], options))
            return std::nullopt;
    return options;
}
