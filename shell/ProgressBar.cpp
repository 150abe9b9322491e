/*
 * Keeps one terminal line up to date by returning to its start and overwriting it. Update takes
 * the total done so far, not an increment, and may be called as often as the caller likes, as the
 * clock decides whether it draws; the destructor wipes the line only if one was drawn.
 */
#include "shell/ProgressBar.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kBarWidth = 30;

std::string Duration(double seconds)
{
    // Rounds to whole seconds first: 3725.6 becomes 3726 and prints as 1:02:06.
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

} // namespace

ProgressBar::ProgressBar(std::ostream& terminal, double total) : m_terminal(terminal), m_total(total) {}

ProgressBar::~ProgressBar()
{
    if (m_shown)
        m_terminal << "\r\x1b[K" << std::flush;
}

void ProgressBar::Update(std::uint64_t done)
{
    const Clock::time_point now = Clock::now();
    // The first drawing waits for m_nextDraw, a second after the start, so the division by seconds
    // below never meets zero.
    if (now < m_nextDraw)
        return;
    m_nextDraw = now + std::chrono::milliseconds(100);
    m_shown = true;
    const double share = double(done) / m_total;
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const double rate = double(done) / seconds;
    // Half done gives 15 of 30 marks. done must not exceed the total, or the count of dots turns
    // negative.
    const int filled = static_cast<int>(share * kBarWidth);
    char line[160];
    std::snprintf(line, sizeof line, "\r%3d%% [%s%s] %llu/%.0f seeds, %.0f/s, %s left\x1b[K",
        static_cast<int>(share * 100), std::string(filled, '#').c_str(), std::string(kBarWidth - filled, '.').c_str(),
        static_cast<unsigned long long>(done), m_total, rate,
        rate > 0 ? Duration((m_total - double(done)) / rate).c_str() : "?");
    m_terminal << line << std::flush;
}

bool ProgressBar::IsTerminal(const std::ostream& stream)
{
    if (&stream == &std::cout)
        return isatty(STDOUT_FILENO);
    return (&stream == &std::cerr || &stream == &std::clog) && isatty(STDERR_FILENO);
}
