#pragma once
// The options as `dapplix` hands them to the window program once it has read them and answered a bad
// line: after kParsedOptionsMark, the long options as given, their bytes untouched. The window
// program reads them with the same table and parser, so every option of the table reaches it.
#include "cli/HeadlessOptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kParsedOptionsMark = "--options-read-by-dapplix";

// What the window program is given for a line of long options that `dapplix` has read.
std::vector<std::string> OptionsAsArguments(const std::vector<std::string>& args);

// The options back from the arguments after the program's name; none when they are not what
// OptionsAsArguments writes for a line that reads, or when they ask for help or the version, which
// are answered before anything is handed over.
std::optional<HeadlessOptions> OptionsFromArguments(const std::vector<std::string>& args);
