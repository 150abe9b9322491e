#pragma once
// Every Tasks command, declared once. A demonstration's row says all that it is: its command, its
// menu item, its --run name and help, its prompt, the handler that fills the document, its mode,
// its JSON statistics and its part of a range's summary. The document's message map, the menu, the
// command line's --run and its help, the manual page, the JSON and the summaries are made from this
// table; what draws each mode and its tool tips is the table in render/Pictures.cpp.
#include "engine/CycleWalk.h"
#include "engine/DemonstrationMode.h"
#include "platform/core/Types.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class CDapplixDoc;
class SweepSummary;

// What one seed's run of a demonstration adds to a range's summary, kept until the seed is done:
// a later command of the same seed may fill the document again.
using SummaryAddition = std::function<void(SweepSummary&)>;

struct SummaryPart {
    SummaryAddition (*keep)(const CDapplixDoc& doc);  // from the document the demonstration just filled
    std::string (*json)(const SweepSummary& summary); // its member of the summary's line; empty without seeds
    bool WalkedRange::*walk; // what one walk over the cycle gives of it; null when it has no walk
    double runCost;          // one seed's run, in runs of the distribution (see bench/RESULTS.md)
    double walkCost;         // the walk, in the same runs
    bool inWholePeriod;      // whether the window's whole period includes it (it needs a walk)
};

struct Task {
    UINT command;                       // its number, of the program's own from 32768 up
    const char* idName;                 // the number's name, by which the resource script knows it
    const char* menuText;               // UTF-8: its item in the Tasks menu, in the table's order
    std::string_view runName;           // dapplix --run NAME; empty for a command only the window offers
    std::string_view help;              // what --run NAME does, for --help and the manual page
    const char* prompt;                 // UTF-8: the status-bar prompt, "\n" and the tool tip; empty for none
    void (*show)(CDapplixDoc& doc);     // the document's handler; null when another class handles it
    DemonstrationMode mode = MODE_NONE; // what the document shows after `show`
    std::string (*statistics)(const CDapplixDoc& doc) = nullptr; // its JSON "statistics" object
    std::optional<SummaryPart> summary = std::nullopt;           // none: --summary refuses it
    bool takesLcg = false; // whether --lcg may give it another generator than the program's own
};

std::span<const Task> Tasks();

// The task `dapplix --run NAME` names, or null.
const Task* TaskByRunName(std::string_view name);
// The task of a command number, or null.
const Task* TaskByCommand(UINT command);
