#pragma once
// UTF-16 text to UTF-8, one character at a time, the same way wherever the program writes text out.
#include <string>
#include <string_view>

// The character at text[i], joining a surrogate pair; i moves past it. A surrogate without its
// pair comes back as itself, for the caller to treat as it must.
char32_t ReadCharacter(std::u16string_view text, size_t& i);
// Appends c in UTF-8. A surrogate is no character: it becomes U+FFFD, the replacement character.
void AppendUtf8(std::string& out, char32_t c);
