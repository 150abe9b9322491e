#pragma once
// Conversions between the platform's UTF-16 strings and Qt's, for the layers that stand on Qt.
#include "platform/core/CString.h"

#include <QString>

inline QString ToQString(const CString& text)
{
    return QString::fromUtf16(text.str().data(), text.GetLength());
}

inline CString FromQString(const QString& text)
{
    return CString(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}
