/*
 * Puts a mark before the long options for the window program and, on the other side, parses them
 * again only behind that mark.
 */
#include "cli/ParsedOptions.h"

std::vector<std::string> OptionsAsArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> handed { std::string(kParsedOptionsMark) };
    handed.insert(handed.end(), args.begin(), args.end());
    return handed;
}

std::optional<HeadlessOptions> OptionsFromArguments(const std::vector<std::string>& args)
{
    // This check also guards the begin() + 1 below, which needs at least one argument.
    if (args.empty() || args.front() != kParsedOptionsMark)
        return std::nullopt;
    const HeadlessParse parse = ParseHeadlessOptions({ args.begin() + 1, args.end() });
    if (!parse.Succeeded() || parse.Value().help || parse.Value().version)
        return std::nullopt;
    return parse.Value();
}
