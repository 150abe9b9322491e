// Templates of Raster.h.
#include <algorithm>
#include <cstdlib>

template <class RowFunction>
void FillShape(PixelBuffer& buffer, long long top, long long bottom, RowFunction row, int penWidth,
    std::uint32_t penPixel, bool brush, std::uint32_t brushPixel)
{
    const long long first = std::max<long long>(top, 0);
    const long long last = std::min<long long>(bottom, buffer.height);
    for (long long y = first; y < last; ++y) {
        const Span span = row(y);
        if (span.Empty())
            continue;
        if (penWidth <= 0) {
            if (brush)
                FillSpan(buffer, static_cast<int>(y), static_cast<int>(std::max<long long>(span.left, -1)),
                    static_cast<int>(std::min<long long>(span.right, buffer.width)), brushPixel);
            continue;
        }
        // Inside: every pixel within penWidth steps also belongs to the shape.
        Span inside { span.left + penWidth, span.right - penWidth };
        for (int k = 1; k <= penWidth && !inside.Empty(); ++k) {
            for (long long neighbour : { y - k, y + k }) {
                const Span other = neighbour < top || neighbour >= bottom ? Span {} : row(neighbour);
                inside.left = std::max(inside.left, other.left + (penWidth - k));
                inside.right = std::min(inside.right, other.right - (penWidth - k));
            }
        }
        auto fill = [&](long long l, long long r, std::uint32_t pixel) {
            if (l <= r)
                FillSpan(buffer, static_cast<int>(y), static_cast<int>(std::max<long long>(l, -1)),
                    static_cast<int>(std::min<long long>(r, buffer.width)), pixel);
        };
        if (inside.Empty()) {
            fill(span.left, span.right, penPixel);
        } else {
            fill(span.left, inside.left - 1, penPixel);
            if (brush)
                fill(inside.left, inside.right, brushPixel);
            fill(inside.right + 1, span.right, penPixel);
        }
    }
}

template <class Pattern>
void DrawLine(PixelBuffer& buffer, int x0, int y0, int x1, int y1, int width, std::uint32_t pixel, Pattern pattern,
    bool paintGaps, std::uint32_t gapPixel)
{
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    const long long steps = std::max(dx, dy);
    const int half = (width - 1) / 2;
    long long x = x0;
    long long y = y0;
    // Bresenham: the minor coordinate moves when the error passes half a pixel.
    long long error = dx >= dy ? 2 * dy - dx : 2 * dx - dy;
    for (long long n = 0; n < steps; ++n) {
        const bool on = pattern(n);
        if (on || paintGaps) {
            const std::uint32_t p = on ? pixel : gapPixel;
            if (width <= 1) {
                if (x >= 0 && x < buffer.width)
                    FillSpan(buffer, static_cast<int>(y), static_cast<int>(x), static_cast<int>(x), p);
            } else {
                FillRect(buffer, static_cast<int>(x - half), static_cast<int>(y - half),
                    static_cast<int>(x - half + width), static_cast<int>(y - half + width), p);
            }
        }
        if (dx >= dy) {
            x += sx;
            if (error > 0) {
                y += sy;
                error -= 2 * dx;
            }
            error += 2 * dy;
        } else {
            y += sy;
            if (error > 0) {
                x += sx;
                error -= 2 * dy;
            }
            error += 2 * dx;
        }
    }
}
