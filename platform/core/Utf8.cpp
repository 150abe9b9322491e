#include "platform/core/Utf8.h"

namespace {

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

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
    out += static_cast<char>(leads[continuations] | (c >> (6 * continuations)));
    for (int i = continuations - 1; i >= 0; --i)
        out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}
