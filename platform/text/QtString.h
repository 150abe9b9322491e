#pragma once
// Conversions between the platform's UTF-16 strings and Qt's, for the layers that stand on Qt.
#include "platform/core/CString.h"

#include <QString>

#include <string_view>

inline QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString ToQString(const char16_t* text)
{
    return ToQString(std::u16string_view(text));
}

inline QString ToQString(const CString& text)
{
    return ToQString(std::u16string_view(text.str()));
}

inline CString FromQString(const QString& text)
{
    return CString(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

inline CString FromUtf8(std::string_view text)
{
    return FromQString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
