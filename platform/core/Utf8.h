#pragma once
// UTF-16 text to UTF-8 and UTF-8 bytes back to characters, one character at a time, the same way
// wherever the program writes text out or reads names in.
#include <optional>
#include <string>
#include <string_view>

// The character at text[i], joining a surrogate pair; i moves past it. A surrogate without its
// pair comes back as itself, for the caller to treat as it must.
char32_t ReadCharacter(std::u16string_view text, size_t& i);
// Appends c in UTF-8. A surrogate is no character: it becomes U+FFFD, the replacement character.
void AppendUtf8(std::string& out, char32_t c);

struct Utf8Character {
    char32_t character;
    size_t length; // in bytes
};
// The well-formed UTF-8 character that starts the bytes (no overlong form, no surrogate half,
// nothing past U+10FFFF); none when they do not start with one, or are empty.
std::optional<Utf8Character> DecodeUtf8(std::string_view bytes);
// The UTF-8 text in UTF-16; each byte that starts no character becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view bytes);
