#include "cli/FinishOutput.h"

#include <cerrno>
#include <cstring>
#include <ios>
#include <ostream>
#include <string>

namespace {

// The reason a write to the stream failed, kept with the stream until FinishOutput says it.
long& WriteErrorOf(std::ostream& out)
{
    static const int index = std::ios_base::xalloc();
    return out.iword(index);
}

} // namespace

void KeepWriteError(std::ostream& out, int error)
{
    WriteErrorOf(out) = error;
}

int FinishOutput(int status, std::ostream& out, std::ostream& err)
{
    // A write that failed before this one left its reason in errno, unless a range's threads kept it.
    const int kept = static_cast<int>(WriteErrorOf(out));
    const int earlier = out ? 0 : kept != 0 ? kept : errno;
    errno = 0;
    out.flush();
    if (!out) {
        const int error = earlier != 0 ? earlier : errno;
        const std::string reason = error != 0 ? std::string(": ") + std::strerror(error) : std::string();
        err << "dapplix: cannot write to standard output" << reason << "\n";
        return 2;
    }
    return status;
}
