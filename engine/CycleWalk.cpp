#include "engine/CycleWalk.h"

#include "engine/Lcg24.h"
#include "engine/Statistics.h"
#include "engine/WorkerThreads.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>

namespace {

constexpr std::uint32_t kMask = Lcg24::kMask;
constexpr std::uint32_t kWords = CycleWalk::kPositions / 64;
constexpr std::uint32_t kSegmentLength = CycleWalk::kPositions / CycleWalk::kSegments;
constexpr int kRowCells = 10;
constexpr int kExpectedPerBucket = kDistributionDraws / kBuckets;

constexpr std::uint32_t StateAt(std::uint32_t position)
{
    return Lcg24::Ahead(position)(0);
}

// The 64 bits from bit `index` on of a bit set of the whole cycle, read round it.
std::uint64_t BitsFrom(const std::vector<std::uint64_t>& words, std::uint32_t index)
{
    const std::uint32_t word = (index / 64) % kWords;
    const std::uint32_t shift = index % 64;
    const std::uint64_t low = words[word] >> shift;
    return shift == 0 ? low : low | words[(word + 1) % kWords] << (64 - shift);
}

// Bit p: the attempt that draws the 100 states after position p shows both colours in every row.
// A row is one colour when none of its nine neighbouring pairs of cells differ.
std::vector<std::uint64_t> AcceptedAttempts()
{
    std::vector<std::uint64_t> colours(kWords);
    std::uint32_t state = 0;
    for (std::uint32_t position = 0; position < CycleWalk::kPositions;
         ++position, state = (state * Lcg24::kMultiplier + 1) & kMask)
        colours[position / 64] |= std::uint64_t { Lcg24::Colour(state) } << (position % 64);

    std::vector<std::uint64_t> differs(kWords); // bit q: the colours at q and q + 1 differ
    for (std::uint32_t w = 0; w < kWords; ++w)
        differs[w] = colours[w] ^ BitsFrom(colours, w * 64 + 1);
    std::vector<std::uint64_t>& mixedRow = colours; // bit q: the ten cells from q on are not one colour
    for (std::uint32_t w = 0; w < kWords; ++w) {
        std::uint64_t mixed = 0;
        for (std::uint32_t pair = 0; pair < kRowCells - 1; ++pair)
            mixed |= BitsFrom(differs, w * 64 + pair);
        mixedRow[w] = mixed;
    }
    std::vector<std::uint64_t>& accepted = differs;
    for (std::uint32_t w = 0; w < kWords; ++w) {
        std::uint64_t all = ~std::uint64_t { 0 };
        for (std::uint32_t row = 0; row < kGridCells / kRowCells; ++row)
            all &= BitsFrom(mixedRow, w * 64 + 1 + row * kRowCells);
        accepted[w] = all;
    }
    return std::move(accepted);
}

// A count per value from `base` on, grown as values come.
class Tally {
public:
    explicit Tally(int base) : m_base(base) {}

    void Add(int value, std::uint64_t seeds)
    {
        const auto index = static_cast<std::size_t>(value - m_base);
        if (index >= m_counts.size())
            m_counts.resize(index + 1);
        m_counts[index] += seeds;
    }

    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (std::size_t i = 0; i < m_counts.size(); ++i)
            if (m_counts[i] != 0)
                visit(m_base + static_cast<int>(i), m_counts[i]);
    }

private:
    int m_base;
    std::vector<std::uint64_t> m_counts;
};

// One of the 100 interleaved chains of attempts of a segment, 100 draws apart, at the run from its
// latest position: where the run's first and last colourings end, and its other colourings' lengths.
class Chain {
public:
    std::uint32_t firstAccepted = 0;
    std::uint32_t lastAccepted = 0;

    void AddLength(std::size_t attempts)
    {
        if (attempts >= m_lengths.size())
            m_lengths.resize(attempts + 1);
        ++m_lengths[attempts];
    }
    void RemoveLength(std::size_t attempts) { --m_lengths[attempts]; }
    int Shortest() const
    {
        return static_cast<int>(std::ranges::find_if(m_lengths, [](int n) { return n != 0; }) - m_lengths.begin());
    }
    int Longest() const
    {
        const auto last = std::find_if(m_lengths.rbegin(), m_lengths.rend(), [](int n) { return n != 0; });
        return static_cast<int>(m_lengths.rend() - last) - 1;
    }

private:
    std::vector<int> m_lengths; // colourings by their number of attempts
};

std::uint32_t AttemptsBetween(std::uint32_t from, std::uint32_t to)
{
    return ((to - from) & kMask) / kGridCells;
}

} // namespace

CycleWalk::CycleWalk(const WalkedRange& range) :
    m_range(range),
    m_periods((range.last - range.first) / kPositions),
    m_remainder(static_cast<std::uint32_t>((range.last - range.first) % kPositions) + 1)
{
    if (m_remainder == kPositions) {
        ++m_periods;
        m_remainder = 0;
    }
    if (range.lasVegas)
        m_accepted = AcceptedAttempts();
}

std::uint64_t CycleWalk::SeedsOf(std::uint32_t state) const
{
    const std::uint32_t offset = (state - static_cast<std::uint32_t>(m_range.first)) & kMask;
    return m_periods + (offset < m_remainder ? 1 : 0);
}

bool CycleWalk::Accepted(std::uint32_t position) const
{
    return (m_accepted[position / 64] >> (position % 64)) & 1;
}

std::uint32_t CycleWalk::NextAccepted(std::uint32_t position) const
{
    do
        position = (position + kGridCells) & kMask;
    while (!Accepted(position));
    return position;
}

SweepSummary CycleWalk::WalkSegment(std::uint32_t segment) const
{
    const std::uint32_t begin = segment * kSegmentLength;
    SweepSummary summary;
    if (m_range.distribution)
        WalkDistribution(begin, begin + kSegmentLength, summary);
    if (m_range.lasVegas)
        WalkLasVegas(begin, begin + kSegmentLength, summary);
    return summary;
}

// The window of the run at position p holds the states at p + 1 to p + 10000. The chi-square's sum
// of squared deviations changes by 2 (count - 50) + 1 as a count grows by one, so it is kept exact.
void CycleWalk::WalkDistribution(std::uint32_t begin, std::uint32_t end, SweepSummary& summary) const
{
    std::array<int, kBuckets> deviations; // each bucket's count less 50
    deviations.fill(-kExpectedPerBucket);
    std::uint32_t state = StateAt(begin);
    std::uint32_t entering = state;
    for (int i = 0; i < kDistributionDraws; ++i) {
        entering = (entering * Lcg24::kMultiplier + 1) & kMask;
        ++deviations[Lcg24::Bucket(entering)];
    }
    long long squares = 0;
    for (const int deviation : deviations)
        squares += static_cast<long long>(deviation) * deviation;

    Tally halfSquares(0); // the sum of squared deviations is even, as the deviations sum to 0
    for (std::uint32_t position = begin; position != end; ++position) {
        if (const std::uint64_t seeds = SeedsOf(state))
            halfSquares.Add(static_cast<int>(squares / 2), seeds);
        state = (state * Lcg24::kMultiplier + 1) & kMask;
        squares -= 2 * deviations[Lcg24::Bucket(state)]-- - 1;
        entering = (entering * Lcg24::kMultiplier + 1) & kMask;
        squares += 2 * deviations[Lcg24::Bucket(entering)]++ + 1;
    }
    halfSquares.ForEach([&summary](int half, std::uint64_t seeds) {
        summary.AddChiSquare(ChiSquareOfSquaredDeviations(2LL * half), seeds);
    });
}

// The run at position p makes its attempts at p, p + 100, p + 200, ... until the 10000th passes; the
// run at p + 100 drops the first colouring and adds one after the last. So the segment's positions
// are taken as 100 interleaved chains, each keeping where its run's colourings end.
void CycleWalk::WalkLasVegas(std::uint32_t begin, std::uint32_t end, SweepSummary& summary) const
{
    std::vector<Chain> chains(kGridCells);
    const auto addColouring = [this](Chain& chain) {
        const std::uint32_t next = NextAccepted(chain.lastAccepted);
        chain.AddLength(AttemptsBetween(chain.lastAccepted, next));
        chain.lastAccepted = next;
    };
    for (std::uint32_t c = 0; c < chains.size(); ++c) {
        Chain& chain = chains[c];
        const std::uint32_t start = begin + c;
        chain.firstAccepted = Accepted(start) ? start : NextAccepted(start);
        chain.lastAccepted = chain.firstAccepted;
        for (int colouring = 1; colouring < kColourings; ++colouring)
            addColouring(chain);
    }

    Tally totals(kColourings);
    int fewest = std::numeric_limits<int>::max();
    int most = 0;
    std::uint32_t state = StateAt(begin);
    for (std::uint32_t position = begin, c = 0; position != end; ++position, c = c + 1 == kGridCells ? 0 : c + 1) {
        Chain& chain = chains[c];
        if (const std::uint64_t seeds = SeedsOf(state)) {
            totals.Add(static_cast<int>(AttemptsBetween(position, chain.lastAccepted)) + 1, seeds);
            const int first = static_cast<int>(AttemptsBetween(position, chain.firstAccepted)) + 1;
            fewest = std::min({ fewest, first, chain.Shortest() });
            most = std::max({ most, first, chain.Longest() });
        }
        if (position == chain.firstAccepted) {
            const std::uint32_t next = NextAccepted(position);
            chain.RemoveLength(AttemptsBetween(position, next));
            chain.firstAccepted = next;
            addColouring(chain);
        }
        state = (state * Lcg24::kMultiplier + 1) & kMask;
    }
    totals.ForEach([&](int total, std::uint64_t seeds) { summary.AddLasVegas(total, fewest, most, seeds); });
}

namespace {

// The segments of a walk shared by its threads. A thread that runs out of memory gives its segment
// back for another to walk; one that finds none to take waits while others still hold segments, as
// one of them may yet give its back.
class Segments {
public:
    explicit Segments(unsigned threads) { m_givenBack.reserve(threads); }

    std::optional<std::uint32_t> Take(const std::atomic<bool>& stop)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(
            lock, [&] { return stop || m_held == 0 || !m_givenBack.empty() || m_next < CycleWalk::kSegments; });
        if (stop || (m_givenBack.empty() && m_next == CycleWalk::kSegments))
            return std::nullopt;
        ++m_held;
        if (m_givenBack.empty())
            return m_next++;
        const std::uint32_t segment = m_givenBack.back();
        m_givenBack.pop_back();
        return segment;
    }

    // The share of the walk done, once the segment is.
    double Done()
    {
        const std::lock_guard lock(m_mutex);
        --m_held;
        m_changed.notify_all();
        return double(++m_done) / CycleWalk::kSegments;
    }

    void GiveBack(std::uint32_t segment)
    {
        const std::lock_guard lock(m_mutex);
        --m_held;
        m_givenBack.push_back(segment);
        m_changed.notify_all();
    }

    bool AllDone() const { return m_done == CycleWalk::kSegments; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint32_t m_next = 0;
    std::uint32_t m_held = 0; // taken and neither done nor given back
    std::uint32_t m_done = 0;
    std::vector<std::uint32_t> m_givenBack;
};

} // namespace

std::optional<SweepSummary> SummariseByWalk(const WalkedRange& range, unsigned threads,
    const std::function<void(double share)>& progress, const std::atomic<bool>& stop)
{
    const CycleWalk walk(range);
    std::vector<SweepSummary> parts(CycleWalk::kSegments);
    threads = std::min(threads, CycleWalk::kSegments);
    Segments segments(threads);
    std::mutex progressMutex;
    const auto walkSegments = [&](unsigned) {
        while (const std::optional<std::uint32_t> segment = segments.Take(stop)) {
            try {
                parts[*segment] = walk.WalkSegment(*segment);
            } catch (const std::bad_alloc&) {
                segments.GiveBack(*segment);
                return;
            }
            const std::lock_guard lock(progressMutex);
            progress(segments.Done());
        }
    };
    // Where the system starts fewer threads, or some find no memory, the walk runs on those it has,
    // down to one; once they have ended, and their stacks are freed, this thread tries alone what is
    // left.
    RunOnThreads(threads, walkSegments);
    walkSegments(0);
    if (stop)
        return std::nullopt;
    if (!segments.AllDone())
        throw std::bad_alloc(); // no thread had the memory for the segments left
    for (std::size_t i = 1; i < parts.size(); ++i)
        parts.front().Merge(parts[i]);
    return std::move(parts.front());
}
