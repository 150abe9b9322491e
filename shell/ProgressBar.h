#pragma once
// A sweep's progress on one line of a terminal: the share done, the seeds per second and the time
// left. It appears only once the sweep has run for a second, and is redrawn ten times a second.
#include <chrono>
#include <cstdint>
#include <iosfwd>

class ProgressBar {
public:
    ProgressBar(std::ostream& terminal, double total);
    ~ProgressBar(); // clears the line

    void Update(std::uint64_t done);

    // Whether the stream is standard output or error and that is a terminal.
    static bool IsTerminal(const std::ostream& stream);

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& m_terminal;
    const double m_total;
    const Clock::time_point m_start = Clock::now();
    Clock::time_point m_nextDraw = m_start + std::chrono::seconds(1);
    bool m_shown = false;
};
