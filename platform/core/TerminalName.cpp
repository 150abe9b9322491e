/*
 * Turns a name's raw bytes into one printable line. The bytes are first checked as a whole for
 * UTF-8, then walked by character or, if the check fails, by byte, and whatever is not printable
 * goes through the escaping.
 */
#include "platform/core/TerminalName.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// The characters that break the line, as ranges of code points in order.
constexpr std::pair<char32_t, char32_t> kLineBreaking[] = {
#include "platform/core/LineBreakingCharacters.inc"
};

} // namespace

bool BreaksTheLine(char32_t c)
{
    // Finds the first range that ends at or after c; only that one can hold c, provided the table
    // stays sorted and without overlaps.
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
        const std::optional<Utf8Character> one = DecodeUtf8(bytes);
        if (!one)
            return false;
        bytes.remove_prefix(one->length);
    }
    return true;
}

std::string TerminalName(std::string_view name)
{
    // Decided once for the whole name: a single bad byte makes a valid é elsewhere come out as
    // \xC3\xA9. It also guarantees that the decoding below finds a character at each step.
    const bool text = IsUtf8Text(name);
    std::string line;
    while (!name.empty()) {
        const Utf8Character one
            = text ? *DecodeUtf8(name) : Utf8Character { static_cast<unsigned char>(name.front()), 1 };
        // The backslash is escaped too, so a name holding a backslash and an n differs from one
        // holding a newline.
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
