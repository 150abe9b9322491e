#pragma once
// A UTF-16 string with the operations the program's classes use.
#include "platform/core/Types.h"

#include <string>

class CString {
public:
    CString() = default;
    CString(const char16_t* text);
    CString(const char16_t* text, int length);
    CString(std::u16string text);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    operator LPCTSTR() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }

    // printf-style formatting into this string: %d %i %u %x %X %c %f %e %g %s %%, with flags,
    // width, precision and the length modifiers h, l and ll. %s takes a UTF-16 string.
    void Format(const char16_t* format, ...);

    CString& operator+=(const CString& other);
    friend CString operator+(CString left, const CString& right) { return left += right; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }

private:
    std::u16string m_text;
};
