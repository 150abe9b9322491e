#pragma once
// Failing checks show the platform's points, sizes and rectangles by their coordinates, not as bytes.
#include "platform/core/CRect.h"

#include <ostream>

inline void PrintTo(const CPoint& point, std::ostream* out)
{
    *out << "CPoint(" << point.x << ", " << point.y << ')';
}

inline void PrintTo(const CSize& size, std::ostream* out)
{
    *out << "CSize(" << size.cx << ", " << size.cy << ')';
}

inline void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "CRect(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ')';
}
