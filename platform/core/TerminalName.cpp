#include "platform/core/TerminalName.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// The characters that break the line, as ranges of code points in order.
constexpr std::pair<char32_t, char32_t> kLineBreaking[] = {
#include "platform/core/LineBreakingCharacters.inc"
};

struct Decoded {
    char32_t character;
    size_t length;
};

// The UTF-8 character that starts the bytes, none when they do not start with one.
std::optional<Decoded> DecodeOne(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes.front());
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
    constexpr char32_t kShortest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return Decoded { c, length };
}

} // namespace

bool BreaksTheLine(char32_t c)
{
    const auto range = std::ranges::lower_bound(
        kLineBreaking, c, std::less<>(), [](const std::pair<char32_t, char32_t>& r) { return r.second; });
    return range != std::end(kLineBreaking) && range->first <= c;
}

std::string EscapedCharacter(char32_t c)
{
    switch (c) {
    case U'\\': return "\\\\";
    case U'\n': return "\\n";
    case U'\r': return "\\r";
    case U'\t': return "\\t";
    default: break;
    }
    char escape[16];
    std::snprintf(escape, sizeof escape, c < 0x100 ? "\\x%02X" : "\\u{%04X}", static_cast<unsigned>(c));
    return escape;
}

bool IsUtf8Text(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::optional<Decoded> one = DecodeOne(bytes);
        if (!one)
            return false;
        bytes.remove_prefix(one->length);
    }
    return true;
}

std::string TerminalName(std::string_view name)
{
    const bool text = IsUtf8Text(name);
    std::string line;
    while (!name.empty()) {
        const Decoded one = text ? *DecodeOne(name) : Decoded { static_cast<unsigned char>(name.front()), 1 };
        const bool printable = one.character != U'\\'
            && (text ? !BreaksTheLine(one.character) : one.character >= 0x20 && one.character < 0x7F);
        line += printable ? std::string(name.substr(0, one.length)) : EscapedCharacter(one.character);
        name.remove_prefix(one.length);
    }
    return line;
}

std::string QuotedArgument(std::string_view argument)
{
    std::string quoted(1, '\'');
    quoted += TerminalName(argument);
    quoted += '\'';
    return quoted;
}
