/*
 * Converts file names between UTF-16 and raw bytes one character at a time, with an escape for
 * each byte that does not decode.
 */
#include "platform/core/FileName.h"

#include "platform/core/Utf8.h"

#include <string>

namespace {

constexpr char16_t kEscapedByte = 0xDC00;

} // namespace

std::filesystem::path PathFromString(const CString& name)
{
    const std::u16string& text = name.str();
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = ReadCharacter(text, i);
        // A unit of 0xDCE9 turns back into the single byte 0xE9.
        if (c >= kEscapedByte + 0x80 && c <= kEscapedByte + 0xFF)
            bytes += static_cast<char>(c - kEscapedByte);
        else
            AppendUtf8(bytes, c);
    }
    return std::filesystem::path(std::move(bytes));
}

CString StringFromPath(const std::filesystem::path& path)
{
    std::string_view bytes = path.native();
    std::u16string text;
    while (!bytes.empty()) {
        const std::optional<Utf8Character> one = DecodeUtf8(bytes);
        if (!one) {
            text += static_cast<char16_t>(kEscapedByte + static_cast<unsigned char>(bytes[0]));
            // Skips one byte only, so decoding resumes at the very next one.
            bytes.remove_prefix(1);
            continue;
        }
        const char32_t c = one->character;
        if (c >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives 0xD83D and
            // 0xDE00.
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(c);
        }
        bytes.remove_prefix(one->length);
    }
    return CString(std::move(text));
}
