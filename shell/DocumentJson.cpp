/*
 * Turns a document, or the summary of a range of seeds, into one line of JSON. The text is put
 * together by hand from small helpers, one for each kind of value, and the two public functions
 * join their results in a fixed key order. Both return the finished line with its newline and
 * write nothing themselves, so the caller decides when and where it goes out.
 */
#include "shell/DocumentJson.h"

#include "engine/CDapplixDoc.h"
#include "engine/Statistics.h"
#include "platform/core/Utf8.h"

#include <array>
#include <charconv>

namespace {

std::string JsonString(const CString& text)
{
    const std::u16string& utf16 = text.str();
    std::string json = "\"";
    for (size_t i = 0; i < utf16.size();) {
        const char16_t c = utf16[i];
        if (c == u'"' || c == u'\\') {
            json += '\\';
            json += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            json += "\\u00";
            json += hex[c >> 4];
            json += hex[c & 0xF];
            ++i;
        } else {
            // This branch has no ++i of its own: ReadCharacter has to move i past the character it
            // read, or the loop would not end.
            AppendUtf8(json, ReadCharacter(utf16, i));
        }
    }
    return json + "\"";
}

template <typename Range>
std::string JsonArray(const Range& values)
{
    std::string json = "[";
    for (const auto& value : values) {
        // A size above 1 means that a value already follows the bracket, so the first value gets
        // no comma and an empty range gives "[]".
        if (json.size() > 1)
            json += ',';
        json += std::to_string(value);
    }
    return json + "]";
}

// Shortest text that reads back as the same double, in the C locale.
std::string JsonNumber(double value)
{
    std::array<char, 32> text;
    return { text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr };
}

template <size_t N>
std::string JsonNumbers(const std::array<double, N>& values)
{
    std::string json = "[";
    for (const double value : values)
        json += (json.size() > 1 ? "," : "") + JsonNumber(value);
    return json + "]";
}

// In decimal: std::to_string takes no 128-bit number.
std::string JsonCount(ValueCount count)
{
    // Digits come out lowest first and are put in front: 120 gives "0", then "20", then "120". The
    // test stands at the end of the loop so that a count of 0 still yields "0".
    std::string digits;
    do
        digits.insert(digits.begin(), static_cast<char>('0' + count % 10));
    while ((count /= 10) != 0);
    return digits;
}

// The mode decides which keys the object has; a mode without statistics gives an empty object, so
// the "statistics" key of the line always holds an object.
std::string JsonStatistics(const CDapplixDoc& document)
{
    if (document.Mode() == MODE_DISTRIBUTION) {
        const DistributionStatistics s = DistributionStatisticsOf(document.BucketCounts());
        return "{\"chiSquare\":" + JsonNumber(s.chiSquare) + ",\"degreesOfFreedom\":" + JsonNumber(s.degreesOfFreedom)
            + ",\"pValue\":" + JsonNumber(s.pValue) + ",\"expectedPerBucket\":" + JsonNumber(s.expectedPerBucket) + "}";
    }
    if (document.Mode() == MODE_COLORING) {
        const LasVegasStatistics s = LasVegasStatisticsOf(document.Colouring().total);
        return "{\"averageAttempts\":" + JsonNumber(s.averageAttempts)
            + ",\"expectedAttempts\":" + JsonNumber(s.expectedAttempts)
            + ",\"standardError\":" + JsonNumber(s.standardError) + ",\"z\":" + JsonNumber(s.z) + "}";
    }
    return "{}";
}

} // namespace

std::string DocumentJsonLine(const CDapplixDoc& document, const std::vector<std::uint64_t>& seeds)
{
    return "{\"mode\":" + std::to_string(document.Mode()) + ",\"caption\":" + JsonString(document.Caption())
        + ",\"maxCount\":" + std::to_string(document.MaxCount()) + ",\"data\":" + JsonArray(document.Data())
        + ",\"seeds\":" + JsonArray(seeds) + ",\"statistics\":" + JsonStatistics(document) + "}\n";
}

// A section appears only when its kind of run has seeds in the summary, so a reader must accept a
// line with "distribution", "lasVegas", both or neither. Each section brings its own leading
// comma, which keeps the line valid in all four cases.
std::string SummaryJsonLine(const SweepSummary& summary, std::uint64_t first, std::uint64_t last)
{
    std::string json = "{\"first\":" + std::to_string(first) + ",\"last\":" + std::to_string(last);
    if (summary.DistributionSeeds() != 0) {
        const DistributionSummary s = summary.Distribution();
        json += ",\"distribution\":{\"seeds\":" + JsonCount(s.seeds) + ",\"ksStatistic\":" + JsonNumber(s.ksStatistic)
            + ",\"ksPValue\":" + JsonNumber(s.ksPValue) + ",\"shareBelow1Percent\":" + JsonNumber(s.shareBelow1Percent)
            + ",\"shareBelow5Percent\":" + JsonNumber(s.shareBelow5Percent) + ",\"meanChiSquare\":"
            + JsonNumber(s.meanChiSquare) + ",\"expectedChiSquare\":" + JsonNumber(s.expectedChiSquare)
            + ",\"pValueShares\":" + JsonNumbers(s.pValueShares) + "}";
    }
    if (summary.LasVegasSeeds() != 0) {
        const LasVegasSummary s = summary.LasVegas();
        json += ",\"lasVegas\":{\"seeds\":" + JsonCount(s.seeds) + ",\"meanZ\":" + JsonNumber(s.meanZ)
            + ",\"standardDeviationZ\":" + JsonNumber(s.standardDeviationZ) + ",\"shareAbsZOver196\":"
            + JsonNumber(s.shareAbsZOver196) + ",\"fewestAttempts\":" + std::to_string(s.fewestAttempts)
            + ",\"mostAttempts\":" + std::to_string(s.mostAttempts)
            + ",\"zBins\":{\"edges\":" + JsonNumbers(s.zBins.edges) + ",\"shares\":" + JsonNumbers(s.zBins.shares)
            + ",\"normalShares\":" + JsonNumbers(s.zBins.normalShares) + "}}";
    }
    return json + "}\n";
}
