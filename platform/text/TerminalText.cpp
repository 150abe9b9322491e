/*
 * Turns text into one terminal line code point by code point, so a surrogate pair is judged whole,
 * and tests file names by a decode and encode round trip.
 */
#include "platform/text/TerminalText.h"

#include <QByteArray>
#include <QFile>

std::string TerminalLine(const QString& text)
{
    std::string line;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\' || BreaksTheLine(c))
            line += EscapedCharacter(c);
        else
            line += QString::fromUcs4(&c, 1).toStdString();
    }
    return line;
}

bool IsFileNameText(std::string_view argument)
{
    const QByteArray bytes(argument.data(), static_cast<qsizetype>(argument.size()));
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}
