#pragma once
// File names between the system, which keeps them as bytes, and the platform's UTF-16 strings.
// Bytes that are not UTF-8 travel as the lone surrogates U+DC80..U+DCFF, one for each byte, which
// no UTF-8 text decodes to: every name the system can hold comes back as the same bytes.
#include "platform/core/CString.h"

#include <filesystem>

std::filesystem::path PathFromString(const CString& name);
CString StringFromPath(const std::filesystem::path& path);
