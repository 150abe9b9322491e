#include "engine/Lcg.h"

#include "engine/Lcg24.h"

std::uint64_t Lcg::Next(std::uint64_t x) const
{
    const Unsigned128 next = Unsigned128 { multiplier } * x + increment;
    // For a power of two, as most moduli are, the remainder is a mask: many times quicker than
    // dividing.
    if ((modulus & (modulus - 1)) == 0)
        return static_cast<std::uint64_t>(next & (modulus - 1));
    return static_cast<std::uint64_t>(next % modulus);
}

Lcg ProgramLcg()
{
    return { .multiplier = Lcg24::kMultiplier, .increment = 1, .modulus = Unsigned128 { Lcg24::kMask } + 1 };
}

std::vector<std::uint64_t> LcgValues(const Lcg& lcg, std::uint64_t seed, std::size_t count)
{
    std::vector<std::uint64_t> values(count);
    std::uint64_t x = static_cast<std::uint64_t>(seed % lcg.modulus);
    for (std::uint64_t& value : values)
        value = x = lcg.Next(x);
    return values;
}
