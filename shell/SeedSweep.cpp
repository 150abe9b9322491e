#include "shell/SeedSweep.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

// Blocks are short enough for the progress and for a stop to come soon, and long enough that
// handing one over costs little.
constexpr std::uint64_t kMaxBlock = 256;
// Blocks a thread may finish ahead of the first one not yet written: a thread that the system
// pauses holds back the output, not the other threads.
constexpr std::uint64_t kBlocksAheadPerThread = 16;

struct FinishedBlock {
    std::string text;
    std::uint64_t done;
    std::optional<RunFailure> failure;
};

class OrderedSweep {
public:
    OrderedSweep(std::uint64_t first, std::uint64_t last, std::size_t threads, std::ostream& out,
        const std::function<void(std::uint64_t)>& progress, const std::atomic<bool>& stop) :
        m_first(first),
        m_last(last),
        m_blockSize(std::clamp<std::uint64_t>((last - first) / (threads * 64) + 1, 1, kMaxBlock)),
        m_blocks((last - first) / m_blockSize + 1),
        m_window(threads * kBlocksAheadPerThread),
        m_out(out),
        m_progress(progress),
        m_stop(stop)
    {
    }

    void Work(const SeedWork& work)
    {
        for (std::optional<std::uint64_t> block = Claim(); block; block = Claim()) {
            const std::uint64_t start = m_first + *block * m_blockSize;
            const std::uint64_t end = start + std::min(m_blockSize - 1, m_last - start);
            FinishedBlock finished { {}, 0, std::nullopt };
            for (std::uint64_t seed = start; !finished.failure; ++seed) {
                const Result<void, RunFailure> ran = work(seed, finished.text);
                if (ran.Succeeded())
                    ++finished.done;
                else
                    finished.failure = ran.Error();
                if (seed == end)
                    break;
            }
            Hand(*block, std::move(finished));
        }
    }

    SweepEnd End() { return { m_done, std::move(m_failure) }; }

private:
    // The next block to run, once it is within the window; none when the sweep is over.
    std::optional<std::uint64_t> Claim()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_nextBlock < m_turn + m_window || Over(); });
        if (Over())
            return std::nullopt;
        return m_nextBlock++;
    }

    bool Over() const { return m_stop || m_ended || m_nextBlock >= m_blocks; }

    // Writes the block if its turn has come, with the finished blocks after it.
    void Hand(std::uint64_t block, FinishedBlock finished)
    {
        const std::lock_guard lock(m_mutex);
        m_finished.emplace(block, std::move(finished));
        for (auto next = m_finished.find(m_turn); next != m_finished.end(); next = m_finished.find(++m_turn)) {
            if (!m_ended) {
                const FinishedBlock& written = next->second;
                m_out.write(written.text.data(), static_cast<std::streamsize>(written.text.size()));
                m_done += written.done;
                m_failure = written.failure;
                m_ended = m_failure || !m_out;
                m_progress(m_done);
            }
            m_finished.erase(next);
        }
        m_changed.notify_all();
    }

    const std::uint64_t m_first;
    const std::uint64_t m_last;
    const std::uint64_t m_blockSize;
    const std::uint64_t m_blocks;
    const std::uint64_t m_window;
    std::ostream& m_out;
    const std::function<void(std::uint64_t)>& m_progress;
    const std::atomic<bool>& m_stop;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_nextBlock = 0;
    std::uint64_t m_turn = 0; // the first block not yet written
    std::map<std::uint64_t, FinishedBlock> m_finished;
    bool m_ended = false;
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
