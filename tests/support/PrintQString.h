#pragma once
// Failing checks show Qt's strings and lists of them as the text they hold, in quotes, not as bytes.
#include "tests/support/PrintCString.h"

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i ? ", " : " ");
        PrintTo(texts[i], out);
    }
    *out << (texts.isEmpty() ? "}" : " }");
}
