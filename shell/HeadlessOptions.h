#pragma once
// The GNU-style long options of a run without a window:
//   dapplix --run random|lasvegas [--run ...] [--seed N] [--json] [--export FILE [--size WxH] [--scale F]]
//   dapplix --help | --version
// "--" ends the options.
#include "platform/core/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HeadlessOptions {
    std::vector<UINT> commands;          // Tasks commands, in the order given
    std::optional<std::uint64_t> seed;   // the clock reading to use instead of the real clock
    bool json = false;
    std::optional<std::string> exportPath; // .png or .pdf, written after the commands
    int width = 800;                        // the exported picture's size in pixels
    int height = 600;
    double scale = 1;                       // the device pixel ratio of the screen the picture is for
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
