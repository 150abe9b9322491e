#pragma once
// The GNU-style long options of a run without a window:
//   dapplix [--run random|lasvegas] [--export FILE] ... [--seed N|A..B] [--json] [--summary] [--jobs N]
//           [--size WxH] [--scale F]
//   dapplix --help | --version
// "--" ends the options.
#include "platform/core/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One step of a run, in the order of the command line: a Tasks command, or writing the picture as
// it stands after the commands before it.
struct HeadlessStep {
    UINT command = 0;       // the Tasks command; 0 for an export
    std::string exportPath; // .png or .pdf, for an export
    bool IsExport() const { return command == 0; }
    friend bool operator==(const HeadlessStep&, const HeadlessStep&) = default;
};

struct HeadlessOptions {
    std::vector<HeadlessStep> steps;
    std::optional<std::uint64_t> seed;     // the clock reading to use instead of the real clock
    std::optional<std::uint64_t> lastSeed; // with --seed A..B: the steps run once for each seed A to B
    bool json = false;
    bool summary = false;         // one JSON object for the whole range instead of a line per seed
    std::optional<unsigned> jobs; // threads for a range; all the process may use unless given
    int width = 800;              // every exported picture's size in pixels
    int height = 600;
    double scale = 1; // the device pixel ratio of the screen the picture is for
    bool help = false;
    bool version = false;
};

struct HeadlessParse {
    HeadlessOptions options;
    std::string error; // one line naming the option and the bad value; empty when the line is good
};

// How an argument appears in a message: platform/text/TerminalText.h's quoting, unless the caller needs
// none of the messages' text.
std::string QuotedArgument(std::string_view argument);
using ArgumentQuoting = std::string (*)(std::string_view argument);

// True when the command line asks for a run without a window: it holds a long option.
bool IsHeadlessCommandLine(const std::vector<std::string>& args);

HeadlessParse ParseHeadlessOptions(const std::vector<std::string>& args, ArgumentQuoting quote = QuotedArgument);

// The export's file name for one seed: every "{seed}" in it replaced by the seed in decimal.
std::string ExportPathForSeed(const std::string& path, std::uint64_t seed);

std::string HeadlessUsage();
