#pragma once
// A sweep's progress on one line of a terminal: the share done, the seeds per second and the time
// left, as much as the terminal's width takes. It appears once the sweep has run for a second and is
// redrawn ten times a second, on a thread of its own, however long a seed takes; each redraw reads
// the width again, so a resized terminal (SIGWINCH) gets a line that fits at the next one.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <stop_token>
#include <string>
#include <thread>

class ProgressBar {
public:
    // The progress of the seeds first to last, `done` of them done, on the terminal open at the
    // descriptor `terminal`; written there straight, not through a stream that another thread may be
    // writing or flushing. Where no thread can start to draw it, nothing is shown.
    ProgressBar(int terminal, std::uint64_t first, std::uint64_t last, const std::atomic<std::uint64_t>& done);
    ~ProgressBar(); // clears the line
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // The line's text for `done` of the seeds first to last after `seconds`, in fewer characters
    // than `columns`, so that the terminal does not wrap it.
    static std::string Line(std::uint64_t done, std::uint64_t first, std::uint64_t last, double seconds, int columns);

    // Whether the stream is standard output or error and that is a terminal.
    static bool IsTerminal(const std::ostream& stream);

private:
    using Clock = std::chrono::steady_clock;

    void Show(std::stop_token stop);
    void Draw();
    int Columns() const;
    void Write(const std::string& text) const;

    const int m_terminal;
    const std::uint64_t m_first;
    const std::uint64_t m_last;
    const std::atomic<std::uint64_t>& m_done;
    const Clock::time_point m_start = Clock::now();
    bool m_shown = false;
    std::jthread m_drawer;
};
