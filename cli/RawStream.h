#pragma once
// dapplix --stream: the generator's values as raw bytes on a file descriptor, until the reader
// goes away.
#include "cli/HeadlessOptions.h"

#include <ostream>

// Writes until a write fails. A reader that closes the pipe ends it quietly with 0; any other
// failure is one line on `errors` and 1; a generator that makes no value to take bits from, one
// line and 2.
int WriteRawStream(const HeadlessOptions& options, int fd, std::ostream& errors);
