#include "platform/core/FileName.h"
#include "tests/support/PrintCString.h"

#include <gtest/gtest.h>

namespace {

// Every byte string is a possible name: it comes back unchanged, and valid UTF-8 reads as its text.
TEST(FileName, EveryNameComesBackAsTheSameBytes)
{
    const struct {
        std::string bytes;
        std::u16string text; // empty: not UTF-8, only the round trip matters
    } cases[] = {
        { "plain.txt", u"plain.txt" },
        { "测试 data.bin", u"测试 data.bin" },
        { "emoji \xF0\x9F\x98\x80.txt", u"emoji \U0001F600.txt" },
        { "bad\xff.txt", u"bad\xDCFF.txt" },
        { "\xff.png", u"\xDCFF.png" },
        { "\xC3", u"\xDCC3" },                               // a sequence cut short
        { "\xC0\xAF", u"\xDCC0\xDCAF" },                     // an overlong '/'
        { "\xED\xB3\xBF", u"\xDCED\xDCB3\xDCBF" },           // an encoded surrogate
        { "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80" }, // beyond U+10FFFF
        { "\x80\xE6\xB5\x8B\xE6", u"\xDC80测\xDCE6" },
    };
    for (const auto& c : cases) {
        const CString text = StringFromPath(c.bytes);
        EXPECT_EQ(text.str(), c.text) << c.bytes;
        EXPECT_EQ(PathFromString(text).native(), c.bytes);
    }
}

// Text that no name decodes to: a surrogate without its pair (other than an escaped byte) is no
// character and is written as U+FFFD, never as the bytes of a surrogate.
TEST(FileName, ALoneSurrogateBecomesTheReplacementCharacter)
{
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        { u"a\xD800.txt", "a\xEF\xBF\xBD.txt" },
        { u"\xDC7F", "\xEF\xBF\xBD" },           // just below the escaped bytes
        { u"\xDD00", "\xEF\xBF\xBD" },           // just above them
        { u"\xD800\xDC80", "\xF0\x90\x82\x80" }, // a pair, not a byte
        { u"\xDBFF\xDCFF", "\xF4\x8F\xB3\xBF" }, // the same at the top
        { u"\xD800\xD800\xDCFF", "\xEF\xBF\xBD\xF0\x90\x83\xBF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathFromString(CString(c.text)).native(), c.bytes) << "case " << &c - cases;
}

TEST(FileName, AllSingleAndDoubleBytesComeBack)
{
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const std::string bytes { static_cast<char>(a), static_cast<char>(b) };
            ASSERT_EQ(PathFromString(StringFromPath(bytes)).native(), bytes) << a << ' ' << b;
        }
    }
}

} // namespace
