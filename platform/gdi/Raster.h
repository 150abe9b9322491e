#pragma once
// Inside the drawing surface: integer raster code on a plain 32-bit pixel buffer. Every verb
// clips what it writes to the buffer.
#include "platform/core/CRect.h"

#include <cstdint>
#include <span>

struct PixelBuffer {
    std::uint32_t* pixels = nullptr; // 0xFFRRGGBB, row-major
    int width = 0;
    int height = 0;
};

// Columns left..right (both included) of row y; clipped.
void FillSpan(PixelBuffer& buffer, int y, int left, int right, std::uint32_t pixel);
// The rectangle left..right-1 x top..bottom-1; clipped.
void FillRect(PixelBuffer& buffer, int left, int top, int right, int bottom, std::uint32_t pixel);
// A side x side square at each corner; clipped.
void FillSquares(PixelBuffer& buffer, std::span<const CPoint> corners, int side, std::uint32_t pixel);

// A horizontal run of a convex shape's row, both ends included; empty when left > right.
struct Span {
    long long left = 1;
    long long right = 0;
    bool Empty() const { return left > right; }
};

// The rows of an ellipse inscribed in the box left..right-1 x top..bottom-1 (an ordered box with
// positive width and height): pixel (x, y) belongs to it when its centre lies inside or on the
// ellipse, that is (2x+1-(l+r))^2 H^2 + (2y+1-(t+b))^2 W^2 <= W^2 H^2.
Span EllipseRow(long long left, long long top, long long right, long long bottom, long long y);

// The rows of a rectangle left..right-1 x top..bottom-1 with corners cut by quarter ellipses of a
// cornerWidth x cornerHeight box (each at most the rectangle's size, 0 for square corners). A
// pixel belongs to it unless its centre lies in a corner quarter of a corner ellipse's box (beyond
// both of the ellipse's centre lines) and outside that ellipse.
Span RoundRectRow(long long left, long long top, long long right, long long bottom, long long cornerWidth,
    long long cornerHeight, long long y);

// Paints the shape whose row y is row(y) over rows top..bottom-1. With penWidth > 0, the pixels
// of the shape that lie within penWidth steps (4-neighbour moves) of a pixel outside it take the
// pen's colour and the rest the brush's; with penWidth 0 every pixel takes the brush's. A null
// brush leaves the inside untouched.
template <class RowFunction>
void FillShape(PixelBuffer& buffer, long long top, long long bottom, RowFunction row, int penWidth,
    std::uint32_t penPixel, bool brush, std::uint32_t brushPixel);

// A line from (x0, y0) to (x1, y1), its end point left out. pattern(n) tells whether the n-th
// pixel of the line is drawn (true) or is a gap (false); gap pixels are painted with gapPixel
// when paintGaps is set. Wider pens put a width x width square centred on each pixel.
template <class Pattern>
void DrawLine(PixelBuffer& buffer, int x0, int y0, int x1, int y1, int width, std::uint32_t pixel, Pattern pattern,
    bool paintGaps, std::uint32_t gapPixel);

#include "platform/gdi/RasterShapes.inl"
