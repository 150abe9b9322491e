/*
 * Converts between UTF-16 and UTF-8 by arithmetic on code points, keeping no state between calls.
 * Encoding reads a character with ReadCharacter and passes it to AppendUtf8, which replaces lone
 * surrogates. Utf16FromUtf8 repeats DecodeUtf8 from the front of the remaining bytes.
 */
#include "platform/core/Utf8.h"

namespace {

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

// The caller must keep i below text.size(), as the first unit is read unchecked. D83D DE00 gives
// 0x10000 + 0xF400 + 0x200 = U+1F600.
char32_t ReadCharacter(std::u16string_view text, size_t& i)
{
    const char32_t unit = text[i++];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
    return unit;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (IsSurrogate(c))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    const unsigned char leads[] = { 0, 0xC0, 0xE0, 0xF0 };
    // U+20AC has two continuations: E0 | 2 gives E2, then the loop adds 82 and AC.
    out += static_cast<char>(leads[continuations] | (c >> (6 * continuations)));
    for (int i = continuations - 1; i >= 0; --i)
        out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

std::optional<Utf8Character> DecodeUtf8(std::string_view bytes)
{
    if (bytes.empty())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(bytes.front());
    // C0 and C1 could only start overlong forms, and F5 upward would pass U+10FFFF.
    const size_t length = lead < 0x80 ? 1
        : lead >= 0xC2 && lead < 0xE0 ? 2
        : lead >= 0xE0 && lead < 0xF0 ? 3
        : lead >= 0xF0 && lead < 0xF5 ? 4
                                      : 0;
    if (length == 0 || bytes.size() < length)
        return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // Indexed by length: E0 80 AF decodes to 0x2F, below 0x800, so it is refused as overlong.
    constexpr char32_t kShortest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (c < kShortest[length] || c > 0x10FFFF || IsSurrogate(c))
        return std::nullopt;
    return Utf8Character { c, length };
}

std::u16string Utf16FromUtf8(std::string_view bytes)
{
    std::u16string text;
    while (!bytes.empty()) {
        // A failure consumes one byte, so the loop always advances: a cut-off E2 82 gives two
        // U+FFFD.
        const Utf8Character one = DecodeUtf8(bytes).value_or(Utf8Character { 0xFFFD, 1 });
        if (one.character < 0x10000) {
            text += static_cast<char16_t>(one.character);
        } else {
            text += static_cast<char16_t>(0xD800 + ((one.character - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((one.character - 0x10000) & 0x3FF));
        }
        bytes.remove_prefix(one.length);
    }
    return text;
}
