/*
 * Fills a buffer from the generator and writes it to the descriptor, over and over; the loop has
 * no end of its own and is left only when filling or writing fails.
 */
#include "cli/RawStream.h"

#include "engine/LcgStream.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

int WriteRawStream(const HeadlessOptions& options, int fd, std::ostream& errors)
{
    // A closed pipe then fails the write with EPIPE, the reader's way of saying it has read enough.
    std::signal(SIGPIPE, SIG_IGN);
    // Without a seed given, the clock's seconds are the seed.
    LcgStream stream(
        options.lcg.value_or(ProgramLcg()), options.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));
    std::array<unsigned char, 1 << 16> bytes;
    while (true) {
        if (!stream.Fill(bytes)) {
            errors << "dapplix: --stream: the generator makes no value below 2^" << stream.Bits()
                   << " to take bits from\n";
            return 2;
        }
        // A pipe may take less than the whole buffer; the next write goes on from there, so no
        // byte is lost or repeated.
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t wrote = write(fd, bytes.data() + written, bytes.size() - written);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote < 0 && errno == EPIPE)
                return 0;
            if (wrote < 0) {
                errors << "dapplix: --stream: cannot write to standard output: " << std::strerror(errno) << "\n";
                return 1;
            }
            written += static_cast<std::size_t>(wrote);
        }
    }
}
