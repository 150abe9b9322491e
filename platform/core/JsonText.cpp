/*
 * Writes strings, doubles and 128-bit counts as JSON text, escaping only what JSON requires.
 */
#include "platform/core/JsonText.h"

#include "platform/core/Utf8.h"

#include <charconv>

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
            // ReadCharacter itself moves i past what it read, so this branch has no increment.
            AppendUtf8(json, ReadCharacter(utf16, i));
        }
    }
    return json + "\"";
}

std::string JsonNumber(double value)
{
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters.
    std::array<char, 32> text;
    return { text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr };
}

std::string JsonCount(unsigned __int128 count)
{
    std::string digits;
    // Testing after the first digit makes zero give "0"; 120 yields 0, 2, 1, each put in front.
    do
        digits.insert(digits.begin(), static_cast<char>('0' + count % 10));
    while ((count /= 10) != 0);
    return digits;
}
