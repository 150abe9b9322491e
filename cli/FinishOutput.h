#pragma once
// The end of a run's standard output, in both programs: a range's failed write, kept with the stream
// it failed on, and the one line that says so once the output is flushed.
#include <iosfwd>

// Keeps `error`, the system's error number of a write that `out` could not take, for FinishOutput.
void KeepWriteError(std::ostream& out, int error);

// Flushes `out`; when it could not take everything, says so on `err` and returns 2, else `status`.
int FinishOutput(int status, std::ostream& out, std::ostream& err);
