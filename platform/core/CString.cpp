/*
 * Builds UTF-16 strings and formats printf-style text into them. Format copies plain characters
 * and handles %s, %c and %% itself. Numbers are rebuilt as narrow directives for snprintf, and the
 * result is widened again. All arguments come from one va_list in format order, so each must have
 * the type its conversion reads.
 */
#include "platform/core/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <string>

CString::CString(const char16_t* text) : m_text(text ? text : u"") {}

// The length counts UTF-16 units and must not be negative, since the cast would turn it into a
// huge size.
CString::CString(const char16_t* text, int length) : m_text(text, static_cast<size_t>(length)) {}

CString::CString(std::u16string text) : m_text(std::move(text)) {}

namespace {

void AppendAscii(std::u16string& out, const char* text)
{
    // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (; *text; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));
}

// The numbers are the program's own: they are written the same under every user locale.
class NumericLocale {
public:
    // uselocale switches the calling thread only, and the destructor puts the previous locale
    // back.
    NumericLocale() : m_previous(uselocale(CLocale())) {}
    ~NumericLocale() { uselocale(m_previous); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

private:
    static locale_t CLocale()
    {
        // Created on first use and kept for the life of the process.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t {});
        return c;
    }
    locale_t m_previous;
};

// Formats one conversion, given as a narrow printf directive such as "%-8.3f", in the C locale.
void AppendConversion(
    std::u16string& out, const std::string& directive, char conversion, const std::string& length, va_list& args)
{
    char buffer[512];
    const NumericLocale numeric;
    switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (length == "ll")
            std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, long long));
        else if (length == "l")
            std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, long));
        else
            std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, int));
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': std::snprintf(buffer, sizeof buffer, directive.c_str(), va_arg(args, double)); break;
    // An unknown conversion adds no text and consumes no argument.
    default: buffer[0] = '\0';
    }
    AppendAscii(out, buffer);
}

} // namespace

void CString::Format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // Collected apart from m_text, so the string's own text may be passed as a %s argument.
    std::u16string out;
    for (const char16_t* p = format; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        std::string directive = "%";
        ++p;
        while (*p && std::u16string_view(u"-+ #0").find(*p) != std::u16string_view::npos)
            directive += static_cast<char>(*p++);
        while (*p >= u'0' && *p <= u'9')
            directive += static_cast<char>(*p++);
        if (*p == u'.') {
            directive += static_cast<char>(*p++);
            while (*p >= u'0' && *p <= u'9')
                directive += static_cast<char>(*p++);
        }
        std::string length;
        while (*p == u'h' || *p == u'l')
            length += static_cast<char>(*p++);
        // The format ended inside a directive: the partial directive is dropped, and stopping here
        // keeps the loop's ++p from stepping past the terminator.
        if (!*p)
            break;
        const char conversion = static_cast<char>(*p);
        if (conversion == '%') {
            out += u'%';
        } else if (conversion == 's') {
            const char16_t* text = va_arg(args, const char16_t*);
            out += text ? text : u"(null)";
        } else if (conversion == 'c') {
            out += static_cast<char16_t>(va_arg(args, int));
        } else {
            std::string narrow = directive;
            // An h is left out because a short argument arrives promoted to int. For "%05ld" the
            // directive is "%05", the length "l" and the result "%05ld".
            if (length == "ll" || length == "l")
                narrow += length;
            narrow += conversion;
            AppendConversion(out, narrow, conversion, length, args);
        }
    }
    va_end(args);
    m_text = std::move(out);
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}
