#pragma once
// A linear congruential generator x' = (a x + c) mod m of any modulus from 2 to 2^64, for the
// lattice demonstration and the raw stream; the other demonstrations keep Lcg24's fast loops.
#include <cstddef>
#include <cstdint>
#include <vector>

using Unsigned128 = unsigned __int128;

struct Lcg {
    std::uint64_t multiplier;  // below the modulus
    std::uint64_t increment;   // below the modulus
    unsigned __int128 modulus; // 2 to 2^64

    std::uint64_t Next(std::uint64_t x) const;
    friend bool operator==(const Lcg&, const Lcg&) = default;
};

// The program's own generator, Lcg24's x' = (2323621 x + 1) mod 2^24.
Lcg ProgramLcg();

// The first `count` values after `seed`, which is taken modulo m as the program's own
// demonstrations take theirs modulo 2^24.
std::vector<std::uint64_t> LcgValues(const Lcg& lcg, std::uint64_t seed, std::size_t count);
