/*
 * Pins down how file names and messages become a single printable line for a terminal, and which
 * byte strings count as text. The quoting and the message line are compared with literal results.
 * The two checks BreaksTheLine and IsUtf8Text are compared with Qt's own answers instead, so a
 * disagreement with Qt fails here.
 */
#include "platform/text/TerminalText.h"

#include <gtest/gtest.h>

#include <QChar>

#include <string>

namespace {

TEST(TerminalText, QuotedArgumentEscapesWhatWouldBreakTheLineOrHideTheBytes)
{
    // The backslash is doubled so that an escape cannot be mistaken for typed text. Malformed
    // bytes appear in hex, and in the row of four bytes the valid character before the bad one is
    // spelled out as well. The \x85 of the last row is a code point, not a byte: its UTF-8 form
    // has two bytes.
    const struct {
        std::string argument;
        std::string quoted;
    } cases[] = {
        { "notes.txt", "'notes.txt'" },
        { "", "''" },
        { "随机 数.txt", "'随机 数.txt'" },
        { "a\nb", "'a\\nb'" },
        { "\r\t\x1b[2J\x7f", "'\\r\\t\\x1B[2J\\x7F'" },
        { "back\\slash", "'back\\\\slash'" },
        { "bad\xff.txt", "'bad\\xFF.txt'" },
        { "\xe4\xb8\n", "'\\xE4\\xB8\\n'" },
        { "\xe9\x9a\x8f\xff", "'\\xE9\\x9A\\x8F\\xFF'" },
        { "line\u2028sep\u2029", "'line\\u{2028}sep\\u{2029}'" },
        { "right\u202eleft", "'right\\u{202E}left'" },
        { "next\u0085line", "'next\\x85line'" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedArgument(c.argument), c.quoted) << c.quoted;
}

TEST(TerminalText, TerminalLineKeepsPrintableTextAndEscapesTheRest)
{
    EXPECT_EQ(TerminalLine(QStringLiteral("随机 a&b")), "随机 a&b");
    EXPECT_EQ(TerminalLine(QStringLiteral("gone\nfile\u001b]0;title\u0007 was not found.")),
        "gone\\nfile\\x1B]0;title\\x07 was not found.");
}

TEST(TerminalText, FileNameTextIsWhatComesBackFromQtUnchanged)
{
    EXPECT_TRUE(IsFileNameText("notes.txt"));
    EXPECT_TRUE(IsFileNameText("随机.txt"));
    EXPECT_TRUE(IsFileNameText("a\nb"));
    EXPECT_TRUE(IsFileNameText(""));
    EXPECT_FALSE(IsFileNameText("bad\xff.txt"));
    EXPECT_FALSE(IsFileNameText("-\xff"));
    EXPECT_FALSE(IsFileNameText("\xe4\xb8"));
    EXPECT_FALSE(IsFileNameText("\xc0\xaf"));     // an overlong "/"
    EXPECT_FALSE(IsFileNameText("\xed\xa0\x80")); // a lone surrogate half
}

TEST(TerminalText, TheQuotingWithoutQtBreaksTheLineWhereQtDoes)
{
    // Walks the whole code space, surrogates included. The two separator categories are added
    // because isPrint accepts them although they break a line.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const QChar::Category category = QChar::category(c);
        const bool qtBreaks
            = !QChar::isPrint(c) || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        ASSERT_EQ(BreaksTheLine(c), qtBreaks) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(TerminalText, Utf8TextIsWhatQtReadsBackUnchanged)
{
    // Many of these sit on either side of a UTF-8 limit: C1 BF is overlong while C2 80 is the
    // first two-byte character, and F4 8F BF BF is the last code point while F4 90 80 80 is past
    // it.
    for (const std::string bytes : { "", "notes.txt", "随机.txt", "a\nb", "bad\xff.txt", "\xe4\xb8", "\xc0\xaf",
             "\xc1\xbf", "\xc2\x80", "\xe0\x9f\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xed\xa0\x80", "\xee\x80\x80",
             "\xef\xbf\xbe", "\xf0\x8f\xbf\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80",
             "\xf5\x80\x80\x80", "\x80", "\xe9\x9a", "\xe9\x9a\x8f\x8f" })
        EXPECT_EQ(IsUtf8Text(bytes), IsFileNameText(bytes)) << QuotedArgument(bytes);
}

} // namespace
