/*
 * Draws a sweep's progress from a thread that the constructor starts and the destructor stops.
 * Show waits, then calls Draw, which reads the shared count, has Line make text for the current
 * width and sends it through Write. The count belongs to the caller and is held by reference, so
 * it must outlive the bar.
 */
#include "cli/ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>

namespace {

constexpr int kBarWidth = 30;
constexpr int kNarrowestBar = 10;
constexpr int kColumnsUnknown = 80;

// Hours, minutes and seconds; the hours of a range that takes longer than a long can count, too.
std::string Duration(double seconds)
{
    // Rounded before it is split, so 59.6 seconds give 0:01:00 and not 0:00:60.
    const double whole = std::round(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f:%02d:%02d", std::floor(whole / 3600),
        static_cast<int>(std::fmod(whole, 3600) / 60), static_cast<int>(std::fmod(whole, 60)));
    return text;
}

// How many seeds first to last are, in decimal: the whole range has one more than 64 bits hold.
std::string CountText(std::uint64_t first, std::uint64_t last)
{
    // Adding one to this difference would wrap to 0.
    if (last - first == std::numeric_limits<std::uint64_t>::max())
        return "18446744073709551616";
    return std::to_string(last - first + 1);
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

ProgressBar::ProgressBar(
    int terminal, std::uint64_t first, std::uint64_t last, const std::atomic<std::uint64_t>& done) :
    m_terminal(terminal),
    m_first(first),
    m_last(last),
    m_done(done)
{
    // Where no thread can start, the run goes on without a bar.
    try {
        m_drawer = std::jthread([this](std::stop_token stop) { Show(stop); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

ProgressBar::~ProgressBar()
{
    // The thread is joined before m_shown is read: it writes that plain bool, and a late drawing
    // would bring the cleared line back.
    if (m_drawer.joinable()) {
        m_drawer.request_stop();
        m_drawer.join();
    }
    if (m_shown)
        Write("\r\x1b[K");
}

void ProgressBar::Show(std::stop_token stop)
{
    // Sleeps between drawings, and wakes at once when the bar is to go.
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    for (auto wait = std::chrono::milliseconds(1000);; wait = std::chrono::milliseconds(100)) {
        // The condition is never true, so the wait ends only by time or by a stop, and a spurious
        // wake draws nothing. A sweep that ends within the first second leaves the terminal
        // untouched.
        woken.wait_for(lock, stop, wait, [] { return false; });
        if (stop.stop_requested())
            return;
        Draw();
    }
}

void ProgressBar::Draw()
{
    const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
    // The escape sequence erases what a longer line before this one left at the end.
    Write("\r" + Line(m_done, m_first, m_last, seconds, Columns()) + "\x1b[K");
    m_shown = true;
}

void ProgressBar::Write(const std::string& text) const
{
    // A write may take only part of the text, so the rest is sent again. An interrupted one adds 0
    // and is retried; any other error drops the drawing without a word.
    for (size_t written = 0; written < text.size();) {
        const ssize_t now = write(m_terminal, text.data() + written, text.size() - written);
        if (now < 0 && errno != EINTR)
            return;
        written += static_cast<size_t>(std::max<ssize_t>(now, 0));
    }
}

int ProgressBar::Columns() const
{
    winsize size {};
    if (ioctl(m_terminal, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kColumnsUnknown;
}

std::string ProgressBar::Line(std::uint64_t done, std::uint64_t first, std::uint64_t last, double seconds, int columns)
{
    // The one is added as a double, where the full 64-bit range cannot overflow.
    const double total = double(last - first) + 1;
    // Held at 1 so that the filled part never exceeds the bar, which would make the count of dots
    // negative.
    const double share = std::min(1.0, double(done) / total);
    const double rate = seconds > 0 ? double(done) / seconds : 0;
    const std::string percent = std::to_string(static_cast<int>(share * 100)) + "%";
    const std::string counts = " " + std::to_string(done) + "/" + CountText(first, last) + " seeds";
    const std::string speed = ", " + Number(rate) + "/s";
    const std::string left = ", " + (rate > 0 ? Duration((total - double(done)) / rate) : std::string("?")) + " left";
    const std::string padded = std::string(percent.size() < 4 ? 4 - percent.size() : 0, ' ') + percent;

    // The last column stays free: a line that fills it wraps on some terminals.
    const int room = columns - 1;
    // The speed is dropped first, then the time left. For 50 of the seeds 1 to 100 after 10
    // seconds, the full tail has 32 characters: at 80 columns 79 - (4 + 3 + 32) = 40 are free, so
    // the bar is 30 wide with 15 filled. At 40 columns only the counts leave enough room, for a
    // bar of 19 with 9 filled.
    for (const std::string& tail : { counts + speed + left, counts + left, counts }) {
        const int barRoom = room - static_cast<int>(padded.size() + 3 + tail.size());
        if (barRoom >= kNarrowestBar) {
            const int width = std::min(kBarWidth, barRoom);
            const int filled = static_cast<int>(share * width);
            return padded + " [" + std::string(filled, '#') + std::string(width - filled, '.') + "]" + tail;
        }
    }
    if (static_cast<int>(padded.size() + counts.size()) <= room)
        return padded + counts;
    if (static_cast<int>(padded.size()) <= room)
        return padded;
    // Too narrow even for the padded share: the bare one is cut to fit, down to nothing.
    return percent.substr(0, std::max(0, room));
}

bool ProgressBar::IsTerminal(const std::ostream& stream)
{
    // A stream does not tell its descriptor, so the standard ones are known by address; any other
    // stream, such as a string stream, gives false.
    if (&stream == &std::cout)
        return isatty(STDOUT_FILENO);
    return (&stream == &std::cerr || &stream == &std::clog) && isatty(STDERR_FILENO);
}
