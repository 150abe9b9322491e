#pragma once
// A run without a window that draws: the Tasks commands of the command line on one new document,
// its pictures, then the document's state as JSON.
#include "cli/HeadlessOptions.h"

#include <iosfwd>

// Carries out a command line `dapplix` has read; returns the process's exit status.
int RunDrawing(const HeadlessOptions& options, std::ostream& out, std::ostream& err);
