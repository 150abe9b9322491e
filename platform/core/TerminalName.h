#pragma once
// Names and arguments for one line of a terminal, without Qt: whatever could break the line, move
// the cursor or hide what follows is written as an escape, so a message about a name stays one
// readable line. The runs that load no Qt quote their arguments with it as the window program does.
#include <string>
#include <string_view>

// Controls, format characters (such as the reversing of the text direction), the line and
// paragraph separators, private and unassigned characters: what Qt does not count as printable,
// from a table made from Qt's own at build time.
bool BreaksTheLine(char32_t c);

// The character as an escape: \n, \t, \r, \\, \xNN below 256, \u{NNNN} above.
std::string EscapedCharacter(char32_t c);

// Whether the bytes are UTF-8 text: no overlong form, no surrogate half, nothing past U+10FFFF.
bool IsUtf8Text(std::string_view bytes);

// A file name's bytes for one line: a byte that is not part of UTF-8 text is written as \xNN, a
// character that breaks the line as its escape, and a backslash as \\.
std::string TerminalName(std::string_view name);
// The same between single quotes.
std::string QuotedArgument(std::string_view argument);
