/*
 * Turns a generator's values into bytes through a bit buffer that lasts between Fill calls, so a
 * stream read in pieces continues without losing bits.
 */
#include "engine/LcgStream.h"

namespace {

// k with 2^k <= m < 2^(k+1).
int BitsBelow(Unsigned128 m)
{
    int bits = 0;
    // m = 10 gives 3, and 2^64 reaches the cap of 64.
    while (bits < 64 && Unsigned128 { 1 } << (bits + 1) <= m)
        ++bits;
    return bits;
}

} // namespace

LcgStream::LcgStream(const Lcg& lcg, std::uint64_t seed) :
    m_lcg(lcg),
    m_state(static_cast<std::uint64_t>(seed % lcg.modulus)),
    m_bits(BitsBelow(lcg.modulus))
{
}

bool LcgStream::Fill(std::span<unsigned char> bytes)
{
    constexpr int kMostLeftOut = 1 << 20;
    const Unsigned128 limit = Unsigned128 { 1 } << m_bits;
    for (unsigned char& byte : bytes) {
        while (m_pendingBits < 8) {
            m_state = m_lcg.Next(m_state);
            // The count restarts for each value, so only an unbroken run of 2^20 fails.
            for (int leftOut = 1; m_state >= limit; ++leftOut, m_state = m_lcg.Next(m_state))
                if (leftOut == kMostLeftOut)
                    return false;
            // At most 7 bits wait here, so 64 more fit.
            m_pending |= Unsigned128 { m_state } << m_pendingBits;
            m_pendingBits += m_bits;
        }
        byte = static_cast<unsigned char>(m_pending);
        m_pending >>= 8;
        m_pendingBits -= 8;
    }
    return true;
}
