#include "platform/text/TerminalText.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>

namespace {

std::string Escaped(char32_t c)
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

// Controls, format characters (such as the reversing of the text direction) and the line and
// paragraph separators.
bool BreaksTheLine(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return !QChar::isPrint(c) || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string TerminalLine(const QString& text)
{
    std::string line;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\\' || BreaksTheLine(c))
            line += Escaped(c);
        else
            line += QString::fromUcs4(&c, 1).toStdString();
    }
    return line;
}

bool IsFileNameText(std::string_view argument)
{
    const QByteArray bytes = Bytes(argument);
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

std::string TerminalName(std::string_view name)
{
    if (IsFileNameText(name))
        return TerminalLine(QFile::decodeName(Bytes(name)));
    std::string line;
    for (const char byte : name) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7F && c != '\\')
            line += byte;
        else
            line += Escaped(c);
    }
    return line;
}

std::string QuotedArgument(std::string_view argument)
{
    return "'" + TerminalName(argument) + "'";
}
