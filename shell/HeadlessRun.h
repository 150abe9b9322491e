#pragma once
// A run without a window: the Tasks commands of the command line on one new document, then the
// document's state as JSON.
#include "shell/HeadlessOptions.h"

#include <iosfwd>

// Carries out a parsed command line; returns the process's exit status.
int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

// Parses and carries out the command line: a bad one, or output that cannot be written, gets one
// line on `err` and status 2.
int RunHeadlessCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
