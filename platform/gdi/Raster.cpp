#include "platform/gdi/Raster.h"

#include <algorithm>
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
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, buffer.width);
    bottom = std::min(bottom, buffer.height);
    if (left >= right || top >= bottom)
        return;
    const size_t count = static_cast<size_t>(right - left);
    std::uint32_t* row = buffer.pixels + static_cast<size_t>(top) * static_cast<size_t>(buffer.width) + left;
    for (int y = top; y < bottom; ++y, row += buffer.width)
        std::fill_n(row, count, pixel);
}

void FillSquares(PixelBuffer& buffer, std::span<const CPoint> corners, int side, std::uint32_t pixel)
{
    if (side == 1) {
        // Most plots' points are single pixels, many thousands of them.
        for (const CPoint& corner : corners)
            if (corner.x >= 0 && corner.y >= 0 && corner.x < buffer.width && corner.y < buffer.height)
                buffer.pixels[static_cast<size_t>(corner.y) * static_cast<size_t>(buffer.width) + corner.x] = pixel;
        return;
    }
    const auto end = [side](int from, int limit) {
        return static_cast<int>(std::min(static_cast<long long>(from) + side, static_cast<long long>(limit)));
    };
    for (const CPoint& corner : corners)
        FillRect(buffer, corner.x, corner.y, end(corner.x, buffer.width), end(corner.y, buffer.height), pixel);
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
    // A double's square root is off by at most one here; the loops below settle it.
    long long m = static_cast<long long>(std::sqrt(static_cast<double>(value)));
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
    if (dy * dy > h * h)
        return {};
    // 128-bit products only for boxes too big for 64 bits: the division is the costly part of a row.
    constexpr long long kNarrow = 46340; // kNarrow^4 < 2^63
    const long long m = w <= kNarrow && h <= kNarrow
        ? ISqrt(w * w * (h * h - dy * dy) / (h * h))
        : ISqrt(
            static_cast<long long>(static_cast<__int128>(w) * w * (h * h - dy * dy) / (static_cast<__int128>(h) * h)));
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
