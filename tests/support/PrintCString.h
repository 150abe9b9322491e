#pragma once
// Failing checks show the platform's strings as the text they hold, in quotes, not as bytes.
#include "platform/core/CString.h"

#include <filesystem>
#include <ostream>

inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << std::filesystem::path(text.str()).string() << '"';
}
