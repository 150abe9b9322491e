/*
 * Pins the generator to worked values and to properties of its whole cycle. Seed sets the state,
 * Next steps it and returns the next value, and Bucket and Colour map such a value to 0..199 and
 * to 0 or 1. The table checks five draws for each seed; the later tests check how much of the seed
 * counts, the bucket edges and one full period.
 */
#include "engine/Lcg24.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Entry i of the three arrays belongs to draw i + 1. For seed 0 the second draw is 2323622, and
// 2323622 * 200 / 2^24 = 27.7, hence bucket 27.
struct WorkedSeed {
    std::uint32_t seed;
    std::array<std::uint32_t, 5> values;
    std::array<std::uint32_t, 5> buckets;
    std::array<std::uint32_t, 5> colours;
    friend void PrintTo(const WorkedSeed& c, std::ostream* out) { *out << "seed " << c.seed; }
};

class Lcg24Worked : public testing::TestWithParam<WorkedSeed> {};

TEST_P(Lcg24Worked, FirstFiveValuesBucketsAndColours)
{
    Lcg24 generator;
    generator.Seed(GetParam().seed);
    for (size_t i = 0; i < 5; ++i) {
        const std::uint32_t x = generator.Next();
        EXPECT_EQ(x, GetParam().values[i]) << "value " << i + 1;
        EXPECT_EQ(Lcg24::Bucket(x), GetParam().buckets[i]) << "value " << i + 1;
        EXPECT_EQ(Lcg24::Colour(x), GetParam().colours[i]) << "value " << i + 1;
    }
}

// Seed 0 draws 1 first, so seed 1 gives the same sequence one draw ahead. The last two seeds share
// their low 24 bits and so their rows. The seed names the test, so a seed may appear once only.
INSTANTIATE_TEST_SUITE_P(Seeds, Lcg24Worked,
    testing::Values(
        WorkedSeed { 0, { 1, 2323622, 6776575, 3010140, 3166541 }, { 0, 27, 80, 35, 37 }, { 0, 0, 0, 0, 0 } },
        WorkedSeed { 1, { 2323622, 6776575, 3010140, 3166541, 8538786 }, { 27, 80, 35, 37, 101 }, { 0, 0, 0, 0, 1 } },
        WorkedSeed {
            1000000000, { 4993537, 15183526, 2672895, 3807324, 1008461 }, { 59, 181, 31, 45, 12 }, { 0, 1, 0, 0, 0 } },
        WorkedSeed { 4294967295, { 14453596, 14647885, 10543010, 2853739, 14571512 }, { 172, 174, 125, 34, 173 },
            { 1, 1, 1, 0, 1 } },
        WorkedSeed { 16777215, { 14453596, 14647885, 10543010, 2853739, 14571512 }, { 172, 174, 125, 34, 173 },
            { 1, 1, 1, 0, 1 } }),
    [](const testing::TestParamInfo<WorkedSeed>& testCase) { return "Seed" + std::to_string(testCase.param.seed); });

TEST(Lcg24, SeedsThatAgreeInTheLow24BitsDrawTheSameSequence)
{
    Lcg24 a;
    Lcg24 b;
    a.Seed(0x00ABCDEF);
    b.Seed(0x7FABCDEF);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a.Next(), b.Next()) << i;
}

// Products above 2^31 would turn negative in signed arithmetic and give a wrong bucket.
TEST(Lcg24, BucketMappingStaysUnsignedAboveTwoToThe31Over200)
{
    struct Case {
        std::uint32_t x;
        std::uint32_t bucket;
    };
    // 10737418 * 200 = 2147483600 lies just below 2^31 and 10737419 * 200 just above. The largest
    // product, 16777215 * 200 = 3355443000, still fits 32 unsigned bits.
    for (const Case c : { Case { 10737418, 127 }, Case { 10737419, 128 }, Case { 16777215, 199 },
             Case { 16693330, 199 }, Case { 16693329, 198 }, Case { 83886, 0 }, Case { 83887, 1 } })
        EXPECT_EQ(Lcg24::Bucket(c.x), c.bucket) << c.x;
}

TEST(Lcg24, FullPeriodDrawsEveryValueOnceAndSpreadsTheBucketsEvenly)
{
    constexpr std::uint32_t period = 1u << 24;
    std::vector<bool> seen(period, false);
    std::array<int, 200> buckets {};
    std::uint32_t ones = 0;

    Lcg24 generator;
    generator.Seed(12345);
    const std::uint32_t first = generator.Next();
    std::uint32_t x = first;
    for (std::uint32_t step = 0; step < period; ++step) {
        ASSERT_FALSE(seen[x]) << "value " << x << " drawn twice";
        seen[x] = true;
        ++buckets[Lcg24::Bucket(x)];
        ones += Lcg24::Colour(x);
        x = generator.Next();
    }
    EXPECT_EQ(x, first) << "the state returns to its first value after exactly 2^24 steps";
    EXPECT_EQ(ones, period / 2);
    // 2^24 = 200 * 83886 + 16, so an even spread leaves 16 buckets with one value more.
    int big = 0;
    for (const int count : buckets) {
        ASSERT_TRUE(count == 83886 || count == 83887) << count;
        big += count == 83887;
    }
    EXPECT_EQ(big, 16);
}

} // namespace
