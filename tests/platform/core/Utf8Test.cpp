/*
 * Checks the conversion between UTF-16 and UTF-8 in both directions against bytes written out by
 * hand. Encoded joins ReadCharacter and AppendUtf8 into a whole-text conversion, while
 * Utf16FromUtf8 is called directly for the way back. Malformed input is expected to turn into
 * U+FFFD, not to stop the conversion.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

std::string Encoded(std::u16string_view text)
{
    std::string out;
    // The loop has no increment because ReadCharacter moves i itself, by one unit or by two for a
    // pair.
    for (size_t i = 0; i < text.size();)
        AppendUtf8(out, ReadCharacter(text, i));
    return out;
}

TEST(Utf8, EachCharacterAtTheEdgesOfItsLengthAndEachLoneSurrogate)
{
    const struct {
        const char* name;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        { "largest of one byte", u"\x7F", "\x7F" },
        { "smallest of two bytes", u"\x80", "\xC2\x80" },
        { "largest of two bytes", u"\x7FF", "\xDF\xBF" },
        { "smallest of three bytes", u"\x800", "\xE0\xA0\x80" },
        { "largest of three bytes", u"\xFFFF", "\xEF\xBF\xBF" },
        { "a pair, smallest of four bytes", u"\xD800\xDC00", "\xF0\x90\x80\x80" },
        { "a pair, largest of four bytes", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF" },
        { "a pair whose second half looks like an escaped byte", u"\xD800\xDC80", "\xF0\x90\x82\x80" },
        { "a first half at the end", u"a\xD800", "a\xEF\xBF\xBD" },
        { "a first half before a character", u"\xDBFFz", "\xEF\xBF\xBDz" },
        { "two first halves", u"\xD800\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "a second half alone", u"\xDC00", "\xEF\xBF\xBD" },
        { "a pair the wrong way round", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encoded(c.text), c.bytes) << c.name;
}

TEST(Utf8, ALoneSurrogateIsReadAsItselfAndThePairOnlyTogether)
{
    const std::u16string text = u"\xD83D\xDE00\xDE00\xD83D";
    size_t i = 0;
    // 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    EXPECT_EQ(ReadCharacter(text, i), U'\U0001F600');
    EXPECT_EQ(i, 2u);
    EXPECT_EQ(ReadCharacter(text, i), char32_t { 0xDE00 });
    EXPECT_EQ(ReadCharacter(text, i), char32_t { 0xD83D });
    EXPECT_EQ(i, text.size());
}

TEST(Utf8, TextBackToUtf16EveryByteThatStartsNoCharacterOnce)
{
    const struct {
        const char* name;
        // The literals below are split before b because a hex escape takes in every hex digit
        // after it: "\x80b" would be a single escape.
        std::string bytes;
        std::u16string text;
    } cases[] = {
        { "Chinese and ASCII", "\xE8\xB0\xB1 t=2", u"\x8C31 t=2" },
        { "four bytes to a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00" },
        { "a lone continuation byte",
            "a\x80"
            "b",
            u"a\xFFFD"
            u"b" },
        { "a character cut short at the end", "a\xE8\xB0", u"a\xFFFD\xFFFD" },
        { "an overlong form", "\xC0\xAF", u"\xFFFD\xFFFD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16FromUtf8(c.bytes), c.text) << c.name;
}

} // namespace
