/*
 * Installs a terminate handler that tells a std::bad_alloc from other causes by rethrowing the
 * current exception, and leaves the others to abort.
 */
#include "cli/OutOfMemory.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>

namespace {

bool EndedByBadAlloc()
{
    try {
        if (const std::exception_ptr exception = std::current_exception())
            std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

void ExitWithMessageWhenOutOfMemory()
{
    std::set_terminate([] {
        if (!EndedByBadAlloc())
            std::abort();
        // Written straight to the descriptor: the stream could need memory.
        constexpr std::string_view message = "dapplix: not enough memory to go on\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
        // _Exit runs no exit handlers or static destructors, which could ask for memory again.
        std::_Exit(2);
    });
}
