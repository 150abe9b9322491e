#pragma once
// A generator's values as raw bytes, for test batteries that read a stream of random bits. Each
// value gives its k low bits, 2^k being the largest power of two up to m, packed one after another
// from the lowest bit up: for m = 2^24 every value is three bytes, little-endian, and for any
// m = 2^k the stream is all the generator's bits, in the order it makes them. A value of 2^k or
// more (only when m is not a power of two) is left out, so that every bit stays fair.
#include "engine/Lcg.h"

#include <cstdint>
#include <span>

class LcgStream {
public:
    // The values after `seed`, taken modulo m as LcgValues takes it.
    LcgStream(const Lcg& lcg, std::uint64_t seed);

    // False, with the bytes unfinished, when the generator has made no value below 2^k for so long
    // that it never will (x' = c with c >= 2^k, say): a fair one cannot go 2^20 values without.
    bool Fill(std::span<unsigned char> bytes);

    int Bits() const { return m_bits; }

private:
    Lcg m_lcg;
    std::uint64_t m_state;
    int m_bits;                // k
    Unsigned128 m_pending = 0; // bits made but not yet written, the lowest first
    int m_pendingBits = 0;
};
