#pragma once
// Text for one line of a terminal: whatever could break the line, move the cursor or hide what
// follows is written as an escape, so a message about a name stays one readable line. Names given
// as bytes are quoted by platform/core/TerminalName.h, which this header brings in.
#include "platform/core/TerminalName.h"

#include <QString>

#include <string>
#include <string_view>

// The text in UTF-8, with every character that is not printable written as \n, \t, \r, \xNN or
// \u{NNNN}, and a backslash as \\.
std::string TerminalLine(const QString& text);

// Whether the bytes come back unchanged from Qt's reading of a file name, so that a name made of
// them reaches the file system as given.
bool IsFileNameText(std::string_view argument);
