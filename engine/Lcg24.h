#pragma once
// The demonstrations' random generator: x' = (x * 2323621 + 1) mod 2^24. Its multiplier is 1 mod 4
// and its increment odd, so it runs through all 2^24 states before repeating.
#include <cstdint>

class Lcg24 {
public:
    static constexpr std::uint32_t kMultiplier = 2323621;
    static constexpr std::uint32_t kMask = (1u << 24) - 1;

    void Seed(std::uint32_t seed) { m_state = seed; }

    // Advances one step and returns the new state, 0 to 2^24 - 1. Unsigned arithmetic that wraps at
    // 2^32 keeps the low 24 bits of the full product.
    std::uint32_t Next()
    {
        m_state = (m_state * kMultiplier + 1) & kMask;
        return m_state;
    }

    // Bucket 0..199 of a drawn value: the whole part of x * 200 / 2^24. The product exceeds 2^31,
    // so it must stay unsigned.
    static std::uint32_t Bucket(std::uint32_t x) { return (x * 200u) >> 24; }
    // Colour 0 or 1 of a drawn value: its top bit.
    static std::uint32_t Colour(std::uint32_t x) { return (2u * x) >> 24; }

private:
    std::uint32_t m_state = 0;
};
