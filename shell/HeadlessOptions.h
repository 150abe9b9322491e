#pragma once
// The GNU-style long options of a run without a window:
//   dapplix [--run random|lasvegas] [--export FILE] ... [--seed N] [--json] [--size WxH] [--scale F]
//   dapplix --help | --version
// "--" ends the options.
#include "platform/core/Types.h"

#include <cstdint>
#include <optional>
#include <string>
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
    std::optional<std::uint64_t> seed; // the clock reading to use instead of the real clock
    bool json = false;
    int width = 800; // every exported picture's size in pixels
    int height = 600;
    double scale = 1; // the device pixel ratio of the screen the picture is for
    bool help = false;
    bool version = false;
};

struct HeadlessParse {
    HeadlessOptions options;
    std::string error; // one line naming the option and the bad value; empty when the line is good
};

// True when the command line asks for a run without a window: it holds a long option.
bool IsHeadlessCommandLine(const std::vector<std::string>& args);

HeadlessParse ParseHeadlessOptions(const std::vector<std::string>& args);

std::string HeadlessUsage();
