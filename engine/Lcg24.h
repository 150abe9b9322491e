#pragma once
// The demonstrations' random generator: x' = (x * 2323621 + 1) mod 2^24. Its multiplier is 1 mod 4
// and its increment odd, so it runs through all 2^24 states before repeating.
#include <cstdint>

// The distribution test's buckets of equal width over the generator's range.
inline constexpr int kBuckets = 200;

class Lcg24 {
public:
    static constexpr std::uint32_t kMultiplier = 2323621;
    static constexpr int kStateBits = 24;
    static constexpr std::uint32_t kPeriod = 1u << kStateBits; // the states, each once before the first again
    static constexpr std::uint32_t kMask = kPeriod - 1;

    // k steps in one: x_{n+k} = (A_k x_n + C_k) mod 2^24. The low 24 bits of a 32-bit product depend
    // only on the low 24 bits of its factors, so A_k and C_k may wrap at 2^32 like the state does.
    struct Jump {
        std::uint32_t multiplier = 1;
        std::uint32_t increment = 0;

        constexpr std::uint32_t operator()(std::uint32_t x) const { return (x * multiplier + increment) & kMask; }
        // This jump, then `next`.
        constexpr Jump Then(Jump next) const
        {
            return { multiplier * next.multiplier, increment * next.multiplier + next.increment };
        }
    };

    // The jump of `steps` single steps, by repeated squaring.
    static constexpr Jump Ahead(std::uint64_t steps)
    {
        Jump result;
        for (Jump power { kMultiplier, 1 }; steps != 0; steps >>= 1, power = power.Then(power))
            if (steps & 1)
                result = result.Then(power);
        return result;
    }

    void Seed(std::uint32_t seed) { m_state = seed; }

    // Advances one step and returns the new state, 0 to 2^24 - 1. Unsigned arithmetic that wraps at
    // 2^32 keeps the low 24 bits of the full product.
    std::uint32_t Next()
    {
        m_state = (m_state * kMultiplier + 1) & kMask;
        return m_state;
    }

    // Bucket 0..199 of a drawn value: the whole part of x * kBuckets / 2^24. The product exceeds 2^31,
    // so it must stay unsigned.
    static std::uint32_t Bucket(std::uint32_t x) { return (x * std::uint32_t { kBuckets }) >> kStateBits; }
    // Colour 0 or 1 of a drawn value: its top bit.
    static std::uint32_t Colour(std::uint32_t x) { return (2u * x) >> kStateBits; }

private:
    std::uint32_t m_state = 0;
};
