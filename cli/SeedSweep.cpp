#include "cli/SeedSweep.h"

#include "engine/WorkerThreads.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <ostream>

namespace {

// Blocks a thread may finish ahead of the first one not yet written: a thread that the system
// pauses holds back the output, not the other threads.
constexpr std::uint64_t kBlocksAheadPerThread = 16;

const RunFailure kOutOfMemory { 2, "not enough memory to go on" };

struct Block {
    std::uint64_t index = 0;
    std::uint64_t next = 0; // the first seed not yet run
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
        m_finished(m_window),
        m_out(out),
        m_seedsRun(seedsRun),
        m_stop(stop)
    {
        // Every thread gives back at most one block, and the sweep needs no memory after this.
        m_givenBack.reserve(threads);
    }

    // A thread that runs out of memory gives its block back, for a thread that still has memory to
    // finish, and takes no more.
    void Work(const SeedWork& work)
    {
        for (std::optional<Block> block = Claim(); block; block = Claim()) {
            if (!RunSeeds(work, *block)) {
                GiveBack(std::move(*block));
                return;
            }
            Hand(std::move(*block));
        }
    }

    SweepEnd End()
    {
        if (!m_ended && !m_stop && m_turn < m_blocks)
            OutOfMemoryEverywhere();
        return { m_lastWritten, std::move(m_ran), m_writeError };
    }

private:
    // Runs the block's seeds from its next one: false when memory ran out on this thread, with the
    // block as it was before the seed that needed it.
    bool RunSeeds(const SeedWork& work, Block& block)
    {
        const std::uint64_t end = LastSeedOf(block.index);
        std::uint64_t done = 0;
        bool hadMemory = true;
        for (;; ++block.next) {
            try {
                block.ran = work(block.next, block.text);
                if (!block.ran.Succeeded())
                    break;
            } catch (const std::bad_alloc&) {
                hadMemory = false;
                break;
            }
            block.last = block.next;
            ++done;
            if (block.next == end)
                break;
        }
        m_seedsRun += done;
        return hadMemory;
    }

    std::uint64_t LastSeedOf(std::uint64_t index) const
    {
        const std::uint64_t start = m_first + index * m_blockSize;
        return start + std::min(m_blockSize - 1, m_last - start);
    }

    // The next block to run: one given back, or a new one once it is within the window; none when
    // the sweep is over. While other threads still hold blocks, one of them may yet give its back.
    std::optional<Block> Claim()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] {
            return Over() || !m_givenBack.empty() || (m_nextBlock < m_blocks && m_nextBlock < m_turn + m_window);
        });
        if (Over())
            return std::nullopt;
        if (!m_givenBack.empty()) {
            Block block = std::move(m_givenBack.back());
            m_givenBack.pop_back();
            return block;
        }
        const std::uint64_t index = m_nextBlock++;
        Block block;
        block.index = index;
        block.next = m_first + index * m_blockSize;
        return block;
    }

    bool Over() const { return m_stop || m_ended || m_turn >= m_blocks; }

    void GiveBack(Block block)
    {
        const std::lock_guard lock(m_mutex);
        m_givenBack.push_back(std::move(block));
        m_changed.notify_all();
    }

    // Writes the block if its turn has come, with the finished blocks after it. Each block goes out
    // at once: a run that ends before the sweep does leaves whole lines.
    void Hand(Block block)
    {
        const std::lock_guard lock(m_mutex);
        m_finished[block.index % m_window] = std::move(block);
        for (std::optional<Block>* next = &m_finished[m_turn % m_window]; *next && (*next)->index == m_turn;
             next = &m_finished[++m_turn % m_window]) {
            if (!m_ended)
                Write(**next);
            next->reset();
        }
        m_changed.notify_all();
    }

    void Write(Block& block)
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
        m_ran = std::move(block.ran);
        m_ended = !m_ran.Succeeded();
    }

    // Every thread gave its block back: the seeds of the first one that were done are written, and
    // the sweep ends there.
    void OutOfMemoryEverywhere()
    {
        const auto first = std::ranges::find(m_givenBack, m_turn, &Block::index);
        if (first == m_givenBack.end()) {
            m_ran = Result<void, RunFailure>::Failure(kOutOfMemory);
            return;
        }
        first->ran = Result<void, RunFailure>::Failure(kOutOfMemory);
        Write(*first);
    }

    const std::uint64_t m_first;
    const std::uint64_t m_last;
    const std::uint64_t m_blockSize;
    const std::uint64_t m_blocks;
    const std::uint64_t m_window;
    std::vector<std::optional<Block>> m_finished; // block i waits for its turn at i % m_window
    std::vector<Block> m_givenBack;
    std::ostream& m_out;
    std::atomic<std::uint64_t>& m_seedsRun;
    const std::atomic<bool>& m_stop;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_nextBlock = 0;
    std::uint64_t m_turn = 0; // the first block not yet written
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
    // the work; once they have ended, and the stacks of those that found no memory are freed, the
    // calling thread tries alone what is left.
    RunOnThreads(static_cast<unsigned>(works.size()), [&](unsigned index) { sweep.Work(works[index]); });
    sweep.Work(works.front());
    return sweep.End();
}
