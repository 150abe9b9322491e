#include "platform/core/FileName.h"

#include "platform/core/Utf8.h"

#include <string>

namespace {

constexpr char16_t kEscapedByte = 0xDC00;

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0 when there is none.
size_t SequenceLength(std::string_view bytes, char32_t& codePoint)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF                 ? 3
        : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                       : 0;
    if (length == 0 || bytes.size() < length)
        return 0;
    codePoint = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < smallest[length] || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

std::filesystem::path PathFromString(const CString& name)
{
    const std::u16string& text = name.str();
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = ReadCharacter(text, i);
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
        char32_t c = 0;
        const size_t length = SequenceLength(bytes, c);
        if (length == 0) {
            text += static_cast<char16_t>(kEscapedByte + static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        if (c >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(c);
        }
        bytes.remove_prefix(length);
    }
    return CString(std::move(text));
}
