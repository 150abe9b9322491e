/*
 * Checks the line of JSON that DocumentJsonLine makes of a document, mostly by reading it back
 * with Qt's parser. Each test brings a new CDapplixDoc into a known state, by setting its caption,
 * sending it a task's command or showing the lattice, and then compares the parsed members with
 * what the document holds. Where the parser is too lenient or a double would lose digits, the raw
 * text of the line is searched as well. Clock and generator are set before the document is
 * started, so the seed of the run is known.
 */
#include "cli/DocumentJson.h"

#include "engine/CDapplixDoc.h"
#include "engine/LatticeDemonstration.h"
#include "engine/Tasks.h"
#include "tests/support/DocumentContents.h"
#include "tests/support/PrintQString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace {

// Every caption comes back from a JSON parser as itself, but for a surrogate without its pair,
// which is no character and comes back as U+FFFD. JSON allows no control character in a string,
// which Qt's parser lets through, so the line is also checked for them.
TEST(DocumentJsonLine, EveryCaptionReadsBackAsItsText)
{
    // The texts are UTF-16 so that a row can hold half of a surrogate pair. A hex escape runs on
    // over every hex digit after it, which is why a "z" and not, say, an "a" follows \xD800.
    const struct {
        const char* name;
        std::u16string caption;
        std::u16string parsed;
    } cases[] = {
        { "quotes", u"say \"测试\"", u"say \"测试\"" },
        { "backslashes", u"a\\b\\\\", u"a\\b\\\\" },
        { "a quote after a backslash", u"\\\"", u"\\\"" },
        { "control characters", u"\x01 tab\t line\n end\x1F", u"\x01 tab\t line\n end\x1F" },
        { "the first character that is not one", u"\x20\x7F", u"\x20\x7F" },
        { "a pair", u"\U0001F600", u"\U0001F600" },
        { "a first half alone", u"a\xD800z", u"a\xFFFDz" },
        { "a second half alone, at the end", u"a\xDC80", u"a\xFFFD" },
        { "the full-width colon", u"随机序列的分布情况：", u"随机序列的分布情况：" },
    };
    for (const auto& c : cases) {
        CDapplixDoc document;
        DocumentContents(document).caption = CString(c.caption);
        const std::string line = DocumentJsonLine(document, {});
        // The next check cuts off the last character, so the test stops here if there is none: for
        // an empty line size() - 1 would wrap around.
        ASSERT_TRUE(line.ends_with('\n')) << c.name;
        // The bytes are taken as unsigned: as signed char the UTF-8 bytes of the Chinese captions
        // would be negative and count as below 0x20.
        EXPECT_FALSE(std::ranges::any_of(line.substr(0, line.size() - 1), [](unsigned char b) { return b < 0x20; }))
            << c.name << ": " << line;
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.name << ": " << error.errorString().toStdString();
        EXPECT_EQ(parsed.object().value("caption").toString(), QString::fromStdU16String(c.parsed)) << c.name;
    }
}

// Each demonstration of the task table writes its mode and its own statistics, as an object JSON reads.
TEST(DocumentJsonLine, EveryDemonstrationWritesItsStatistics)
{
    for (const Task& task : Tasks()) {
        // A task without a show function has no demonstration whose statistics could be written.
        if (!task.show)
            continue;
        CDapplixDoc document;
        document.SetClock([] { return std::uint64_t { 0 }; });
        document.OnNewDocument();
        // OnCmdMsg returns whether a handler took the command, so a demonstration the document
        // does not handle fails here, before an empty document is written.
        ASSERT_TRUE(document.OnCmdMsg(task.command, CN_COMMAND, nullptr, nullptr)) << task.idName;
        const std::string line = DocumentJsonLine(document, { 0 });
        QJsonParseError error {};
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << task.idName << ": " << line;
        EXPECT_EQ(json.value("mode").toInt(), task.mode) << task.idName;
        // toObject() gives an empty object for a member that is missing or of another type, so
        // this one check covers those cases too.
        EXPECT_FALSE(json.value("statistics").toObject().isEmpty()) << task.idName << ": " << line;
    }
}

// The spectral test's figures as JSON reads them, each dimension's exact nuSquared written as the
// integer it is even past the 53 bits a double keeps, for the program's generator and another.
TEST(DocumentJsonLine, TheLatticeGivesItsSeedGeneratorAndEveryDimensionsFigures)
{
    // The second generator's modulus is 2^64, one more than 64 bits can hold, hence the 128-bit
    // type.
    for (const Lcg lcg :
        { ProgramLcg(), Lcg { 6364136223846793005u, 1442695040888963407u, static_cast<unsigned __int128>(1) << 64 } }) {
        // A seed past 32 bits, which a generator of 2^64 states takes whole.
        const std::uint64_t seed = 5000000000;
        CDapplixDoc document;
        document.SetClock([] { return seed; });
        document.SetGenerator(lcg);
        document.OnNewDocument();
        ShowLattice(document);
        const LatticeDemonstration& run = *document.ResultOf<LatticeDemonstration>();
        // The clock's value is the seed, reduced by the modulus before the first step. 2^64 leaves
        // 5000000000 whole; a modulus of 2^31 would leave 705032704.
        EXPECT_EQ(run.values.front(), lcg.Next(static_cast<std::uint64_t>(seed % lcg.modulus)));
        const std::string line = DocumentJsonLine(document, { seed });
        QJsonParseError error {};
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        EXPECT_EQ(json.value("mode").toInt(), MODE_LATTICE);
        EXPECT_EQ(json.value("caption").toString(), "随机序列的格子结构：");
        const QJsonObject statistics = json.value("statistics").toObject();
        // The statistics give the seed as it came from the clock, not its remainder.
        EXPECT_EQ(statistics.value("seed").toInteger(), static_cast<qint64>(seed));
        const QJsonObject generator = statistics.value("generator").toObject();
        // Multipliers and moduli may need more than 53 bits, so both sides are compared after
        // rounding to a double.
        EXPECT_EQ(generator.value("multiplier").toDouble(), static_cast<double>(lcg.multiplier));
        EXPECT_EQ(generator.value("modulus").toDouble(), static_cast<double>(lcg.modulus));
        EXPECT_DOUBLE_EQ(statistics.value("periodShare").toDouble(), 10000 / static_cast<double>(lcg.modulus));

        const QJsonArray dimensions = statistics.value("spectralTest").toArray();
        // Entry i belongs to dimension t = i + 2, so seven entries cover t = 2 to 8, and the
        // vector of entry i has i + 2 components.
        ASSERT_EQ(dimensions.size(), 7) << line;
        for (qsizetype i = 0; i < dimensions.size(); ++i) {
            const QJsonObject d = dimensions[i].toObject();
            const SpectralDimension& figures = run.figures[static_cast<size_t>(i)];
            EXPECT_EQ(d.value("t").toInt(), i + 2);
            // EXPECT_EQ on doubles is meant: the line must carry enough digits for each figure to
            // read back as the very same value.
            EXPECT_EQ(d.value("nu").toDouble(), figures.nu) << i;
            EXPECT_EQ(d.value("mu").toDouble(), figures.mu) << i;
            EXPECT_EQ(d.value("normalized").toDouble(), figures.normalized) << i;
            EXPECT_EQ(d.value("planes").toDouble(), static_cast<double>(figures.planes)) << i;
            ASSERT_EQ(d.value("vector").toArray().size(), i + 2) << i;
            for (qsizetype k = 0; k <= i + 1; ++k)
                EXPECT_EQ(d.value("vector").toArray()[k].toInteger(), figures.vector[static_cast<size_t>(k)]) << i;
            std::string digits;
            // std::to_string takes no 128-bit integer, so the digits are split off from the right:
            // 120 gives "0", "20", "120". The test for an empty string lets 0 come out as "0".
            for (unsigned __int128 n = figures.nuSquared; digits.empty() || n != 0; n /= 10)
                digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
            // Searched in the text itself, since reading the number as a double would hide wrong
            // digits past 2^53. This also fixes that nuSquared follows t directly, without spaces.
            const std::string figure = "{\"t\":" + std::to_string(i + 2) + ",\"nuSquared\":" + digits + ",";
            EXPECT_TRUE(line.find(figure) != std::string::npos) << figure << " in " << line;
        }
    }
}

} // namespace
