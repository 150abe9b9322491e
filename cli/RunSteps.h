#pragma once
// The steps of a run without a window: once (on the clock, or with --seed N), or once for every seed
// of a range on as many threads as allowed, printing JSON lines or the range's summary. A range shows
// its progress when standard error is a terminal and stops cleanly at Ctrl+C, SIGTERM or SIGHUP,
// after a whole line.
#include "cli/SeedRun.h"

#include <functional>
#include <iosfwd>
#include <memory>

// Makes one thread's run.
using SeedRunMaker = std::function<std::unique_ptr<SeedRun>()>;

// Returns the process's exit status: 0, 2 after one line on `err` for a failed export, 128 + N after
// the signal N stopped a range (what was done so far is written whole, and one line says how far).
int RunSteps(const HeadlessOptions& options, const SeedRunMaker& makeRun, std::ostream& out, std::ostream& err);
