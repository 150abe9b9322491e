#include "shell/DocumentJson.h"

#include "engine/CDapplixDoc.h"
#include "engine/Tasks.h"
#include "tests/support/DocumentContents.h"
#include "tests/support/PrintQString.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every caption comes back from a JSON parser as itself, but for a surrogate without its pair,
// which is no character and comes back as U+FFFD. JSON allows no control character in a string,
// which Qt's parser lets through, so the line is also checked for them.
TEST(DocumentJsonLine, EveryCaptionReadsBackAsItsText)
{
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
        ASSERT_TRUE(line.ends_with('\n')) << c.name;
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
        if (!task.show)
            continue;
        CDapplixDoc document;
        document.SetClock([] { return std::uint64_t { 0 }; });
        document.OnNewDocument();
        ASSERT_TRUE(document.OnCmdMsg(task.command, CN_COMMAND, nullptr, nullptr)) << task.idName;
        const std::string line = DocumentJsonLine(document, { 0 });
        QJsonParseError error {};
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << task.idName << ": " << line;
        EXPECT_EQ(json.value("mode").toInt(), task.mode) << task.idName;
        EXPECT_FALSE(json.value("statistics").toObject().isEmpty()) << task.idName << ": " << line;
    }
}

} // namespace
