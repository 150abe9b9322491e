#include "platform/gdi/Raster.h"

#include <cmath>

void FillSpan(PixelBuffer& buffer, int y, int left, int right, std::uint32_t pixel)
{
    if (y < 0 || y >= buffer.height)
        return;
    left = std::max(left, 0);
    right = std::min(right, buffer.width - 1);
    if (left > right)
        return;
    std::uint32_t* row = buffer.pixels + static_cast<size_t>(y) * static_cast<size_t>(buffer.width);
    std::fill(row + left, row + right + 1, pixel);
}

void FillRect(PixelBuffer& buffer, int left, int top, int right, int bottom, std::uint32_t pixel)
{
    for (int y = std::max(top, 0); y < std::min(bottom, buffer.height); ++y)
        FillSpan(buffer, y, left, right - 1, pixel);
}

namespace {

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

long long CeilDiv(long long a, long long b)
{
    return -FloorDiv(-a, b);
}

// The largest m with m * m <= value.
long long ISqrt(long long value)
{
    long long m = static_cast<long long>(std::sqrt(static_cast<long double>(value)));
    while (m > 0 && m * m > value)
        --m;
    while ((m + 1) * (m + 1) <= value)
        ++m;
    return m;
}

} // namespace

Span EllipseRow(long long left, long long top, long long right, long long bottom, long long y)
{
    if (y < top || y >= bottom)
        return {};
    const long long w = right - left;
    const long long h = bottom - top;
    const long long dy = 2 * y + 1 - (top + bottom);
    // dx^2 h^2 <= w^2 (h^2 - dy^2)  <=>  dx^2 <= floor(w^2 (h^2 - dy^2) / h^2)
    const __int128 room = static_cast<__int128>(w) * w * (h * h - dy * dy);
    if (room < 0)
        return {};
    const long long m = ISqrt(static_cast<long long>(room / (static_cast<__int128>(h) * h)));
    // dx = 2x + 1 - (l + r) within -m..m
    return { CeilDiv(left + right - 1 - m, 2), FloorDiv(left + right - 1 + m, 2) };
}

Span RoundRectRow(long long left, long long top, long long right, long long bottom, long long cornerWidth,
    long long cornerHeight, long long y)
{
    if (y < top || y >= bottom)
        return {};
    Span span { left, right - 1 };
    if (cornerWidth <= 0 || cornerHeight <= 0)
        return span;
    long long boxTop;
    if (2 * y + 1 < 2 * top + cornerHeight)
        boxTop = top;
    else if (2 * y + 1 > 2 * bottom - cornerHeight)
        boxTop = bottom - cornerHeight;
    else
        return span;
    const Span leftCorner = EllipseRow(left, boxTop, left + cornerWidth, boxTop + cornerHeight, y);
    const Span rightCorner = EllipseRow(right - cornerWidth, boxTop, right, boxTop + cornerHeight, y);
    // Columns up to a corner's centre line belong to the corner; the others are always inside.
    span.left = leftCorner.Empty() ? CeilDiv(2 * left + cornerWidth - 1, 2) : leftCorner.left;
    span.right = rightCorner.Empty() ? FloorDiv(2 * right - cornerWidth - 1, 2) : rightCorner.right;
    return span;
}
