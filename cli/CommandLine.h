#pragma once
// A line of long options answered without loading Qt: a bad line, --help and --version here; the
// run itself by the caller.
#include "cli/HeadlessOptions.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Carries out the line: a bad one gets one line on `err` and status 2, --help and --version their
// text on `out`, anything else is `run`'s. Returns the process's exit status, 2 when `out` could
// not take everything.
int RunLongOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
    const std::function<int(const HeadlessOptions&)>& run);
