#include "engine/Demonstrations.h"

#include "engine/Lcg24.h"

#include <algorithm>
#include <bit>
#include <limits>

// The hot loops below multiply many independent 32-bit numbers, which the compiler turns into
// vector multiplications. x86-64's baseline instruction set has no 32-bit vector multiplication, so
// they are also compiled for AVX2 and AVX-512, and the loader picks the version this processor
// runs: several times faster than the baseline version, with the same results.
#if defined(__x86_64__) && defined(__GNUC__)
#define VECTOR_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#else
#define VECTOR_CLONES
#endif

namespace {

// Draws are made in kStreams interleaved streams, each kStreams steps ahead of its last draw, so
// the multiplications do not wait on one another: one or two vector multiplications step them all.
constexpr int kStreams = 16;
static_assert(kDistributionDraws % kStreams == 0);
constexpr int kGroups = kDistributionDraws / kStreams; // a group holds one draw of every stream

// A group's buckets are counted kGroupsAhead groups after they are drawn. Read back at once, they
// would come from vector stores still on their way to the cache, and every read would wait for
// them; drawn ahead, they are read from the cache, and the chain of multiplications from one group
// to the next runs while earlier groups are counted. Counting is then all that is left: one
// increment in memory per draw, about 0.7 processor cycles each.
constexpr int kGroupsAhead = 15;

// Each bucket has two counters, and consecutive draws count in turn into one and the other: two
// draws that fall into the same bucket one after the other then do not wait on each other's
// increment. Measured faster than one counter, than four or eight, than 32-bit counters and than
// separate histograms. A bucket counts at most 10000 draws, so 16 bits hold it.
constexpr int kCountersPerBucket = 2;
static_assert(kStreams % kCountersPerBucket == 0);
using BucketCounters = std::array<std::uint16_t, kCountersPerBucket>;
static_assert(kDistributionDraws <= std::numeric_limits<BucketCounters::value_type>::max());

// Attempts judged together, one bit each in a 64-bit mask.
constexpr int kBatch = 64;

// The colour of draw k of an attempt is bit 23 of A_k x + C_k (mod 2^24), x the state before the
// attempt. Multiplying A_k and C_k by 2^8 moves that bit to bit 31 of the 32-bit result, so no mask
// is needed and a whole row's colours are compared at once with ^ and |.
struct ColourJumps {
    std::array<std::uint32_t, kGridCells> multiplier;
    std::array<std::uint32_t, kGridCells> increment;
};

constexpr ColourJumps MakeColourJumps()
{
    ColourJumps jumps {};
    for (int k = 0; k < kGridCells; ++k) {
        const Lcg24::Jump jump = Lcg24::Ahead(static_cast<std::uint64_t>(k + 1));
        jumps.multiplier[static_cast<size_t>(k)] = jump.multiplier << 8;
        jumps.increment[static_cast<size_t>(k)] = jump.increment << 8;
    }
    return jumps;
}

constexpr ColourJumps kColourJumps = MakeColourJumps();

// Attempt i of a batch starts 100 i draws after the batch.
constexpr std::array<Lcg24::Jump, kBatch> MakeAttemptStarts()
{
    std::array<Lcg24::Jump, kBatch> starts {};
    for (int i = 0; i < kBatch; ++i)
        starts[static_cast<size_t>(i)] = Lcg24::Ahead(static_cast<std::uint64_t>(kGridCells * i));
    return starts;
}

constexpr std::array<Lcg24::Jump, kBatch> kAttemptStarts = MakeAttemptStarts();
constexpr Lcg24::Jump kNextBatch = Lcg24::Ahead(kGridCells * kBatch);

// Bit i is set when attempt i of the batch starting at state `first` shows both colours in every
// row. An attempt's acceptance does not depend on the attempts before it, as each consumes exactly
// 100 draws, so the attempts of a batch are judged side by side, straight from their first state.
VECTOR_CLONES std::uint64_t AcceptedAttempts(std::uint32_t first)
{
    std::array<std::uint32_t, kBatch> starts;
    for (size_t i = 0; i < starts.size(); ++i)
        starts[i] = kAttemptStarts[i](first);

    std::array<std::uint32_t, kBatch> rejected {};
    for (int row = 0; row < kGridSide; ++row) {
        const size_t firstCell = static_cast<size_t>(row * kGridSide);
        std::array<std::uint32_t, kBatch> rowFirstColour;
        for (size_t i = 0; i < starts.size(); ++i)
            rowFirstColour[i] = starts[i] * kColourJumps.multiplier[firstCell] + kColourJumps.increment[firstCell];
        // Bit 31 of `differs` ends up set when a later cell of the row differs from its first.
        std::array<std::uint32_t, kBatch> differs {};
        for (size_t k = firstCell + 1; k < firstCell + kGridSide; ++k) {
            const std::uint32_t multiplier = kColourJumps.multiplier[k];
            const std::uint32_t increment = kColourJumps.increment[k];
            for (size_t i = 0; i < starts.size(); ++i)
                differs[i] |= (starts[i] * multiplier + increment) ^ rowFirstColour[i];
        }
        for (size_t i = 0; i < starts.size(); ++i)
            rejected[i] |= ~differs[i];
    }

    std::uint64_t accepted = 0;
    for (size_t i = 0; i < starts.size(); ++i)
        accepted |= std::uint64_t { ~rejected[i] >> 31 } << i;
    return accepted;
}

} // namespace

VECTOR_CLONES std::array<int, kBuckets> CountDistribution(std::uint32_t seed)
{
    using Group = std::array<std::uint32_t, kStreams>;
    Group states;
    for (size_t i = 0; i < states.size(); ++i)
        states[i] = Lcg24::Ahead(i + 1)(seed);
    constexpr Lcg24::Jump ahead = Lcg24::Ahead(kStreams);
    const auto drawGroup = [&](Group& buckets) {
        for (size_t i = 0; i < states.size(); ++i) {
            buckets[i] = Lcg24::Bucket(states[i]);
            states[i] = ahead(states[i]);
        }
    };

    std::array<Group, kGroupsAhead + 1> drawn; // group g in drawn[g % drawn.size()]
    for (int g = 0; g < kGroupsAhead; ++g)
        drawGroup(drawn[static_cast<size_t>(g)]);
    std::array<BucketCounters, kBuckets> counters {};
    for (int g = 0; g < kGroups; ++g) {
        if (g + kGroupsAhead < kGroups)
            drawGroup(drawn[static_cast<size_t>(g + kGroupsAhead) % drawn.size()]);
        const Group& buckets = drawn[static_cast<size_t>(g) % drawn.size()];
        for (size_t i = 0; i < buckets.size(); i += kCountersPerBucket)
            for (size_t c = 0; c < kCountersPerBucket; ++c)
                ++counters[buckets[i + c]][c];
    }

    std::array<int, kBuckets> counts {};
    for (size_t b = 0; b < counts.size(); ++b)
        for (const std::uint16_t count : counters[b])
            counts[b] += count;
    return counts;
}

LasVegasOutcome ColourByLasVegas(std::uint32_t seed)
{
    LasVegasOutcome outcome { {}, 0, std::numeric_limits<int>::max(), 0 };
    int colourings = 0;
    int unfinished = 0; // attempts of the colouring still going on at the end of the previous batch
    for (std::uint32_t batch = seed & Lcg24::kMask;; batch = kNextBatch(batch)) {
        std::uint64_t accepted = AcceptedAttempts(batch);
        int previous = -1;
        for (; accepted != 0; accepted &= accepted - 1) {
            const int last = std::countr_zero(accepted);
            const int attempts = unfinished + last - previous;
            unfinished = 0;
            previous = last;
            outcome.total += attempts;
            outcome.fewest = std::min(outcome.fewest, attempts);
            outcome.most = std::max(outcome.most, attempts);
            if (++colourings == kColourings) {
                Lcg24 generator;
                generator.Seed(kAttemptStarts[static_cast<size_t>(last)](batch));
                for (int& cell : outcome.cells)
                    cell = static_cast<int>(Lcg24::Colour(generator.Next()));
                return outcome;
            }
        }
        unfinished += kBatch - 1 - previous;
    }
}
