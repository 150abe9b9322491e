#pragma once
// The GNU-style long options of a run without a window, read by the table in cli/LongOptions.h.
#include "engine/Lcg.h"
#include "platform/core/Result.h"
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
    std::optional<std::uint64_t> seed;     // the clock reading to use instead of the real clock
    std::optional<std::uint64_t> lastSeed; // with --seed A..B: the steps run once for each seed A to B
    bool json = false;
    bool summary = false;         // one JSON object for the whole range instead of a line per seed
    std::optional<unsigned> jobs; // threads for a range; all the process may use unless given
    int width = 800;              // every exported picture's size in pixels
    int height = 600;
    double scale = 1;       // the device pixel ratio of the screen the picture is for
    std::optional<Lcg> lcg; // --lcg: another generator than the program's own
    bool stream = false;    // the generator's values as raw bytes on standard output
    bool help = false;
    bool version = false;
    friend bool operator==(const HeadlessOptions&, const HeadlessOptions&) = default;
};

// The options the line gives, or one line naming the option and the bad value.
using HeadlessParse = Result<HeadlessOptions, std::string>;

// True when the command line asks for a run without a window: it holds a long option.
bool IsHeadlessCommandLine(const std::vector<std::string>& args);

// Reads the line; every argument a message names is quoted for one terminal line.
HeadlessParse ParseHeadlessOptions(const std::vector<std::string>& args);

// Whether the run draws nothing, so that no window library is needed.
bool DrawsNothing(const HeadlessOptions& options);

// The export's file name for one seed: every "{seed}" in it replaced by the seed in decimal.
std::string ExportPathForSeed(const std::string& path, std::uint64_t seed);
