#include "shell/SeedSweep.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

// Blocks are short enough for the progress and for a stop to come soon, and long enough that
// waiting for one's turn to write costs little.
constexpr std::uint64_t kMaxBlock = 256;

class OrderedSweep {
public:
    OrderedSweep(std::uint64_t first, std::uint64_t last, std::size_t threads, std::ostream& out,
        const std::function<void(std::uint64_t)>& progress, const std::atomic<bool>& stop) :
        m_first(first),
        m_last(last),
        m_blockSize(std::clamp<std::uint64_t>((last - first) / (threads * 64) + 1, 1, kMaxBlock)),
        m_blocks((last - first) / m_blockSize + 1),
        m_out(out),
        m_progress(progress),
        m_stop(stop)
    {
    }

    void Work(const SeedWork& work)
    {
        std::string text;
        while (!m_stop && !m_ended) {
            const std::uint64_t block = m_nextBlock++;
            if (block >= m_blocks)
                return;
            const std::uint64_t start = m_first + block * m_blockSize;
            const std::uint64_t end = start + std::min(m_blockSize - 1, m_last - start);
            text.clear();
            std::uint64_t done = 0;
            std::optional<RunFailure> failure;
            for (std::uint64_t seed = start; !failure; ++seed) {
                failure = work(seed, text);
                done += failure ? 0 : 1;
                if (seed == end)
                    break;
            }
            Write(block, text, done, std::move(failure));
        }
    }

    SweepEnd End() { return { m_done, std::move(m_failure) }; }

private:
    void Write(std::uint64_t block, const std::string& text, std::uint64_t done, std::optional<RunFailure> failure)
    {
        std::unique_lock lock(m_mutex);
        m_turnChanged.wait(lock, [&] { return m_turn == block; });
        if (!m_ended) {
            m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
            m_done += done;
            m_failure = std::move(failure);
            m_ended = m_failure || !m_out;
            m_progress(m_done);
        }
        ++m_turn;
        m_turnChanged.notify_all();
    }

    const std::uint64_t m_first;
    const std::uint64_t m_last;
    const std::uint64_t m_blockSize;
    const std::uint64_t m_blocks;
    std::ostream& m_out;
    const std::function<void(std::uint64_t)>& m_progress;
    const std::atomic<bool>& m_stop;

    std::atomic<std::uint64_t> m_nextBlock = 0;
    std::atomic<bool> m_ended = false;
    std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    std::uint64_t m_turn = 0;
    std::uint64_t m_done = 0;
    std::optional<RunFailure> m_failure;
};

} // namespace

SweepEnd RunSeedSweep(std::uint64_t first, std::uint64_t last, std::vector<SeedWork>& works, std::ostream& out,
    const std::function<void(std::uint64_t done)>& progress, const std::atomic<bool>& stop)
{
    OrderedSweep sweep(first, last, works.size(), out, progress, stop);
    std::vector<std::jthread> helpers;
    for (std::size_t i = 1; i < works.size(); ++i)
        helpers.emplace_back([&sweep, &work = works[i]] { sweep.Work(work); });
    sweep.Work(works.front());
    helpers.clear();
    return sweep.End();
}
