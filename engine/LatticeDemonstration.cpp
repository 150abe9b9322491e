/*
 * Runs the spectral test on a linear congruential generator, draws a sequence of its values from a
 * seed, and hands both to the document together with a verdict in words. The statistics are
 * written later as JSON from that stored result, without computing anything again. The spectral
 * figures are kept between runs, as they do not depend on the seed.
 */
#include "engine/LatticeDemonstration.h"

#include "engine/LastComputed.h"
#include "platform/core/JsonText.h"
#include "platform/core/Utf8.h"

namespace {

// Only the latest generator's figures are kept, and the caller gets a copy it may move from.
// Threads that miss at the same time each compute them, since the test runs outside the lock.
std::vector<SpectralDimension> FiguresOf(const Lcg& lcg)
{
    static LastComputed<Lcg, std::vector<SpectralDimension>> last;
    return last.Of(lcg, [](const Lcg& generator) { return SpectralTest(generator); });
}

// std::to_string has no overload for 128 bits. Digits come lowest first and go in at the front:
// 305 yields 5, 0, 3. The do-while makes zero "0" and not an empty string.
std::string JsonInteger(unsigned __int128 value)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

std::string SpectralJson(const std::vector<SpectralDimension>& figures)
{
    std::string json = "[";
    for (const SpectralDimension& d : figures)
        json += (json.size() > 1 ? "," : "") + std::string("{\"t\":") + std::to_string(d.t)
            + ",\"nuSquared\":" + JsonInteger(d.nuSquared) + ",\"nu\":" + JsonNumber(d.nu)
            + ",\"mu\":" + JsonNumber(d.mu) + ",\"normalized\":" + JsonNumber(d.normalized)
            + ",\"vector\":" + JsonIntegers(d.vector) + ",\"planes\":" + std::to_string(d.planes) + "}";
    return json + "]";
}

} // namespace

LatticeDemonstration::LatticeDemonstration(Lcg generator, std::uint64_t firstSeed, std::vector<std::uint64_t> runValues,
    std::vector<SpectralDimension> spectralFigures, CString verdictSentence) :
    lcg(generator),
    seed(firstSeed),
    values(std::move(runValues)),
    figures(std::move(spectralFigures)),
    verdict(std::move(verdictSentence))
{
}

LatticeDemonstration RunLatticeDemonstration(const Lcg& lcg, std::uint64_t seed)
{
    std::vector<SpectralDimension> figures = FiguresOf(lcg);
    // Must be made before the return statement moves the figures away.
    CString verdict(Utf16FromUtf8(SpectralVerdict(figures)));
    return { lcg, seed, LcgValues(lcg, seed, kLatticeValues), std::move(figures), std::move(verdict) };
}

void ShowLattice(CDapplixDoc& document)
{
    document.Show(MODE_LATTICE, u"随机序列的格子结构：",
        std::make_unique<LatticeDemonstration>(RunLatticeDemonstration(document.Generator(), document.ReadSeed())));
}

std::string LatticeStatistics(const CDapplixDoc& document)
{
    const LatticeDemonstration* run = document.ResultOf<LatticeDemonstration>();
    if (!run)
        return "{}";
    const Lcg& lcg = run->lcg;
    // The share is divided as doubles, since integer division would give 0 for a run shorter than
    // the modulus.
    return "{\"seed\":" + std::to_string(run->seed) + ",\"generator\":{\"multiplier\":" + std::to_string(lcg.multiplier)
        + ",\"increment\":" + std::to_string(lcg.increment) + ",\"modulus\":" + JsonInteger(lcg.modulus)
        + "},\"periodShare\":" + JsonNumber(static_cast<double>(run->values.size()) / static_cast<double>(lcg.modulus))
        + ",\"spectralTest\":" + SpectralJson(run->figures) + "}";
}
