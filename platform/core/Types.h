#pragma once
// The platform's plain types and constants, as the program's classes use them.
#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using LONG = std::int32_t;
using LPARAM = std::intptr_t;
using WPARAM = std::uintptr_t;
using TCHAR = char16_t;
using LPCTSTR = const char16_t*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// The pixels per inch of a screen at one device pixel per pixel.
inline constexpr UINT USER_DEFAULT_SCREEN_DPI = 96;

#define _T(text) u##text
