#pragma once
// The options as `dapplix` hands them to the window program once it has read them, so the window
// program never reads the line again: after kParsedOptionsMark, one argument for each field,
// "name=value", the value its own bytes (a file name as given, a number in decimal, the scale as
// the shortest decimal that reads back as the same double).
#include "shell/HeadlessOptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kParsedOptionsMark = "--options-read-by-dapplix";

// Help and version are answered before anything is handed over, so they are not among the fields.
std::vector<std::string> OptionsAsArguments(const HeadlessOptions& options);

// The options back from the arguments after the program's name; none when they are not what
// OptionsAsArguments writes.
std::optional<HeadlessOptions> OptionsFromArguments(const std::vector<std::string>& args);
