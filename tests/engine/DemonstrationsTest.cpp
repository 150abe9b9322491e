// The document's commands against the straightforward steps, value for value, on many clock readings.
#include "engine/CDapplixDoc.h"
#include "engine/Commands.h"
#include "tests/support/StraightforwardDemonstrations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// Readings at the edges of the generator's 24-bit state and of the 32 bits that seed it.
const std::uint64_t kEdgeReadings[] = {
    0,
    1,
    2,
    1497635,
    (1u << 23) - 1,
    1u << 23,
    (1u << 24) - 1,
    1u << 24,
    (1u << 24) + 1,
    (1u << 31) - 1,
    1u << 31,
    std::numeric_limits<std::uint32_t>::max(),
    std::uint64_t { 1 } << 32,
    (std::uint64_t { 1 } << 32) + 1,
    (std::uint64_t { 1 } << 32) + (1u << 24) - 1,
    std::uint64_t { 1 } << 63,
    std::numeric_limits<std::uint64_t>::max() - 1,
    std::numeric_limits<std::uint64_t>::max(),
};

// The edge readings, then `spread` readings drawn evenly over 0..2^32-1 and a tenth as many above it.
std::vector<std::uint64_t> Readings(int spread)
{
    std::vector<std::uint64_t> readings(std::begin(kEdgeReadings), std::end(kEdgeReadings));
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<std::uint64_t> low(0, std::numeric_limits<std::uint32_t>::max());
    std::uniform_int_distribution<std::uint64_t> any;
    for (int i = 0; i < spread; ++i)
        readings.push_back(low(random));
    for (int i = 0; i < spread / 10; ++i)
        readings.push_back(any(random));
    return readings;
}

struct Document {
    Document()
    {
        doc.SetClock([this] { return reading; });
        doc.OnNewDocument();
    }
    void Run(UINT command, std::uint64_t clockReading)
    {
        reading = clockReading;
        ASSERT_TRUE(doc.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
    }

    CDapplixDoc doc;
    std::uint64_t reading = 0;
};

TEST(Demonstrations, DistributionCountsAndScaleEqualTheStraightforwardSteps)
{
    Document document;
    int maxCount = 1;
    for (const std::uint64_t reading : Readings(3000)) {
        document.Run(ID_TASK_RANDOM_TEST, reading);
        const StraightforwardDistribution expected
            = RunStraightforwardDistribution(static_cast<std::uint32_t>(reading), maxCount);
        maxCount = expected.maxCount;
        ASSERT_TRUE(std::ranges::equal(document.doc.BucketCounts(), expected.counts)) << "reading " << reading;
        ASSERT_EQ(document.doc.MaxCount(), expected.maxCount) << "reading " << reading;
    }
}

// A fresh document's scale is the largest count of the first command alone.
TEST(Demonstrations, DistributionScaleAfterNewIsThatCommandsFullestBucket)
{
    for (const std::uint64_t reading : kEdgeReadings) {
        Document document;
        document.Run(ID_TASK_RANDOM_TEST, reading);
        EXPECT_EQ(
            document.doc.MaxCount(), RunStraightforwardDistribution(static_cast<std::uint32_t>(reading), 1).maxCount)
            << reading;
    }
}

// The engine judges attempts 64 at a time. Every reading makes 10000 colourings, so every place
// of an accepted attempt in a batch comes up thousands of times; the last colouring's place, which
// decides where its cells are drawn from, once: readings 74 and 215 end on a batch's first and last
// attempt, and the drawn ones reach most other places.
TEST(Demonstrations, LasVegasEqualsTheStraightforwardStepsInAll203Values)
{
    Document document;
    std::vector<std::uint64_t> readings = Readings(300);
    readings.insert(readings.end(), { 74, 215 });
    for (const std::uint64_t reading : readings) {
        document.Run(ID_TASK_LASVEGAS, reading);
        const LasVegasOutcome expected = RunStraightforwardLasVegas(static_cast<std::uint32_t>(reading));
        std::vector<int> expectedData(expected.cells.begin(), expected.cells.end());
        expectedData.insert(expectedData.end(), { expected.total, expected.fewest, expected.most });
        expectedData.resize(CDapplixDoc::kDataSize);
        ASSERT_TRUE(std::ranges::equal(document.doc.Data(), expectedData)) << "reading " << reading;
    }
}

} // namespace
