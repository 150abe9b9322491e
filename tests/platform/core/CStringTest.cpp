/*
 * Checks CString formatting against printf's rules with UTF-16 format strings: one floating-point
 * argument per case, then mixed ones, then numbers under a locale whose decimal separator is a
 * comma. The rest covers replacing old content and counting length. The locale is process-wide
 * state, so its fixture sets it before the test and puts it back afterwards.
 */
#include "platform/core/CString.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrintCString.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

struct FormatCase {
    const char16_t* format;
    double value;
    const char16_t* expected;
    friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.value; }
};

class CStringFormatDouble : public testing::TestWithParam<FormatCase> {};

TEST_P(CStringFormatDouble, FormatsLikePrintf)
{
    CString text;
    text.Format(GetParam().format, GetParam().value);
    EXPECT_EQ(text.str(), std::u16string(GetParam().expected));
}

// Two rows turn on rounding: 2.345 is stored slightly above its decimal value and gives 2.35,
// while 2.5 is an exact tie and goes to the even 2.
INSTANTIATE_TEST_SUITE_P(Cases, CStringFormatDouble,
    testing::Values(FormatCase { u"%2f", 1.5, u"1.500000" }, // width 2 never shortens the six decimals
        FormatCase { u"%2f", 1.0219, u"1.021900" }, FormatCase { u"%f", -0.25, u"-0.250000" },
        FormatCase { u"%12f", 3.0, u"    3.000000" }, FormatCase { u"%-10.2f|", 2.345, u"2.35      |" },
        FormatCase { u"%.0f", 2.5, u"2" }, FormatCase { u"平均%2f,", 1.0236, u"平均1.023600," }),
    [](const testing::TestParamInfo<FormatCase>& testCase) {
        // %2f occurs with two values, so the value is part of the name; test names within a suite
        // must be unique.
        return CaseName(std::filesystem::path(testCase.param.format).string()) + "_of_"
            + CaseName(testing::PrintToString(testCase.param.value));
    });

TEST(CStringFormat, IntegersAndMixedArguments)
{
    CString text;
    text.Format(u"10000次着色中，平均尝试次数%2f,最短次数%d,最长次数%d", 10219 / 10000.0, 1, 3);
    EXPECT_EQ(text.str(), std::u16string(u"10000次着色中，平均尝试次数1.021900,最短次数1,最长次数3"));

    text.Format(u"%d|%5d|%-4d|%05d|%x|%%|%s|%c", -7, 42, 3, 12, 255, u"字", u'A');
    EXPECT_EQ(text.str(), std::u16string(u"-7|   42|3   |00012|ff|%|字|A"));

    // %lld reads the argument as signed: all 64 bits set is -1.
    text.Format(u"%lld %ld %u", 18446744073709551615ull, 2147483647L, 4294967295u);
    EXPECT_EQ(text.str(), std::u16string(u"-1 2147483647 4294967295"));
}

// Under a locale that writes a decimal comma, numbers are still written as in the C locale.
class CStringFormatUnderAUserLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before setlocale, which looks in LOCPATH for the locale's files.
        setenv("LOCPATH", DAPPLIX_TEST_LOCALES, 1);
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            GTEST_SKIP() << "no locale de_DE.UTF-8 in " << DAPPLIX_TEST_LOCALES;
        char decimal[8];
        std::snprintf(decimal, sizeof decimal, "%.1f", 1.5);
        ASSERT_STREQ(decimal, "1,5") << "the locale writes no decimal comma";
    }
    void TearDown() override
    {
        // Runs even when SetUp skipped or failed, so later tests find the C locale again.
        setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
};

TEST_F(CStringFormatUnderAUserLocale, WritesNumbersAsTheCLocaleDoes)
{
    CString text;
    text.Format(u"10000次着色中，平均尝试次数%2f,最短次数%d,最长次数%d", 10219 / 10000.0, 1, 3);
    EXPECT_EQ(text.str(), std::u16string(u"10000次着色中，平均尝试次数1.021900,最短次数1,最长次数3"));
    text.Format(u"%.2e|%g|%5.1f", 12345.678, 0.5, -2.25);
    EXPECT_EQ(text.str(), std::u16string(u"1.23e+04|0.5| -2.2"));
}

TEST(CStringFormat, ReplacesThePreviousContent)
{
    CString text(u"old text that is longer");
    text.Format(u"%d", 100);
    EXPECT_EQ(text.str(), std::u16string(u"100"));
    EXPECT_EQ(text.GetLength(), 3);
}

TEST(CString, CountsUtf16CodeUnits)
{
    EXPECT_EQ(CString(u"随机序列的分布情况：").GetLength(), 10);
    // U+1F600 takes a surrogate pair: 1 + 2 units.
    EXPECT_EQ(CString(u"a\U0001F600").GetLength(), 3);
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_TRUE(CString(nullptr).IsEmpty());
}

} // namespace
