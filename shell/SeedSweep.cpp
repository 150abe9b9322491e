#include "shell/SeedSweep.h"

#include "engine/WorkerThreads.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <ostream>

namespace {

// Blocks a thread may finish ahead of the first one not yet written: a thread that the system
// pauses holds back the output, not the other threads.
constexpr std::uint64_t kBlocksAheadPerThread = 16;

struct FinishedBlock {
    std::string text;
    std::optional<std::uint64_t> last; // the last seed done
    Result<void, RunFailure> ran;      // the failure that ended the block early, if one did
};

class OrderedSweep {
public:
    OrderedSweep(const SweepRange& range, std::size_t threads, std::ostream& out, std::atomic<std::uint64_t>& seedsRun,
        const std::atomic<bool>& stop) :
        m_first(range.first),
        m_last(range.last),
        m_blockSize(std::clamp<std::uint64_t>((range.last - range.first) / (threads * 64) + 1, 1, range.largestBlock)),
        m_blocks((m_last - m_first) / m_blockSize + 1),
        m_window(threads * kBlocksAheadPerThread),
        m_out(out),
        m_seedsRun(seedsRun),
        m_stop(stop)
    {
    }

    void Work(const SeedWork& work)
    {
        for (std::optional<std::uint64_t> block = Claim(); block; block = Claim()) {
            const std::uint64_t start = m_first + *block * m_blockSize;
            const std::uint64_t end = start + std::min(m_blockSize - 1, m_last - start);
            FinishedBlock finished;
            for (std::uint64_t seed = start;; ++seed) {
                finished.ran = RunOne(work, seed, finished.text);
                if (!finished.ran.Succeeded())
                    break;
                finished.last = seed;
                if (seed == end)
                    break;
            }
            if (finished.last)
                m_seedsRun += *finished.last - start + 1;
            Hand(*block, std::move(finished));
        }
    }

    SweepEnd End() { return { m_lastWritten, std::move(m_ran), m_writeError }; }

private:
    static Result<void, RunFailure> RunOne(const SeedWork& work, std::uint64_t seed, std::string& text)
    {
        try {
            return work(seed, text);
        } catch (const std::bad_alloc&) {
            return Result<void, RunFailure>::Failure({ 2, "not enough memory to go on" });
        }
    }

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

    // Writes the block if its turn has come, with the finished blocks after it. Each block goes out
    // at once: a run that ends before the sweep does leaves whole lines.
    void Hand(std::uint64_t block, FinishedBlock finished)
    {
        const std::lock_guard lock(m_mutex);
        m_finished.emplace(block, std::move(finished));
        for (auto next = m_finished.find(m_turn); next != m_finished.end(); next = m_finished.find(++m_turn)) {
            if (!m_ended)
                Write(next->second);
            m_finished.erase(next);
        }
        m_changed.notify_all();
    }

    void Write(const FinishedBlock& block)
    {
        errno = 0;
        m_out.write(block.text.data(), static_cast<std::streamsize>(block.text.size()));
        m_out.flush();
        if (!m_out) {
            m_writeError = errno;
            m_ended = true;
            return;
        }
        if (block.last)
            m_lastWritten = block.last;
        m_ran = block.ran;
        m_ended = !m_ran.Succeeded();
    }

    const std::uint64_t m_first;
    const std::uint64_t m_last;
    const std::uint64_t m_blockSize;
    const std::uint64_t m_blocks;
    const std::uint64_t m_window;
    std::ostream& m_out;
    std::atomic<std::uint64_t>& m_seedsRun;
    const std::atomic<bool>& m_stop;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_nextBlock = 0;
    std::uint64_t m_turn = 0; // the first block not yet written
    std::map<std::uint64_t, FinishedBlock> m_finished;
    bool m_ended = false;
    std::optional<std::uint64_t> m_lastWritten;
    Result<void, RunFailure> m_ran;
    int m_writeError = 0;
};

} // namespace

SweepEnd RunSeedSweep(const SweepRange& range, std::vector<SeedWork>& works, std::ostream& out,
    std::atomic<std::uint64_t>& seedsRun, const std::atomic<bool>& stop)
{
    OrderedSweep sweep(range, works.size(), out, seedsRun, stop);
    // Where the system starts no more threads (a limit on threads or on memory), those started share
    // the work.
    RunOnThreads(static_cast<unsigned>(works.size()), [&](unsigned index) { sweep.Work(works[index]); });
    return sweep.End();
}
