#pragma once
// A colour of the platform's as the tests compare it: a failing check prints it as RGB(r, g, b),
// where the COLORREF it is kept in would print as a number (65514 for RGB(234, 255, 0)).
#include "platform/gdi/Gdi.h"

#include <ostream>

struct Rgb {
    constexpr Rgb(int r, int g, int b) : value(RGB(r, g, b)) {}
    constexpr explicit Rgb(COLORREF colour) : value(colour) {}
    friend bool operator==(const Rgb&, const Rgb&) = default;

    COLORREF value;
};

inline void PrintTo(const Rgb& colour, std::ostream* out)
{
    *out << "RGB(" << int(GetRValue(colour.value)) << ", " << int(GetGValue(colour.value)) << ", "
         << int(GetBValue(colour.value)) << ')';
}
