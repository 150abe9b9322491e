// Ellipses and rounded rectangles against a pixel-by-pixel reference written here from the rule:
// a pixel belongs to the shape when its centre lies inside it; the 1-pixel outline is made of the
// shape's pixels that have a 4-neighbour outside it.
#include "platform/gdi/CDC.h"
#include "tests/support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

// The three colours must stay distinct, because the tests tell ground, outline and fill apart by
// colour alone.
const COLORREF kGround = RGB(0, 0, 0);
const COLORREF kPen = RGB(255, 255, 255);
const COLORREF kBrush = RGB(32, 239, 244);

// Works in doubled coordinates, so pixel centres and the box's centre are whole numbers, and
// multiplies dx²/w² + dy²/h² <= 1 out to avoid division. In a 2 x 2 box the corner pixel gives 1*4
// + 1*4 = 8 <= 16 and is inside; in a 4 x 4 box it gives 9*16 + 9*16 = 288 > 256 and is outside.
bool InEllipse(long long l, long long t, long long r, long long b, long long x, long long y)
{
    // The box is half-open, and an empty one returns here for every point, so w and h are positive
    // below.
    if (x < l || x >= r || y < t || y >= b)
        return false;
    const long long w = r - l, h = b - t;
    // At a side of 70001 the products reach about 2.4e19, more than a signed 64-bit integer holds.
    // The wide dx and dy carry the left side along; the right side needs its own cast.
    const __int128 dx = 2 * x + 1 - (l + r), dy = 2 * y + 1 - (t + b);
    return dx * dx * h * h + dy * dy * w * w <= static_cast<__int128>(w) * w * h * h;
}

bool InRoundRect(
    long long l, long long t, long long r, long long b, long long cw, long long ch, long long x, long long y)
{
    if (x < l || x >= r || y < t || y >= b)
        return false;
    // A corner larger than the box shrinks to the box, so the left and right zones, and the top
    // and bottom ones, cannot overlap.
    cw = std::min(cw, r - l);
    ch = std::min(ch, b - t);
    // Without a corner width or height the shape is the plain rectangle.
    if (cw == 0 || ch == 0)
        return true;
    // A zone holds the pixels whose centres lie within half a corner size of that side. With l =
    // 0, r = 20 and cw = 5, the left zone is x = 0 and 1 and the right zone x = 18 and 19.
    const bool leftZone = 2 * x + 1 < 2 * l + cw, rightZone = 2 * x + 1 > 2 * r - cw;
    const bool topZone = 2 * y + 1 < 2 * t + ch, bottomZone = 2 * y + 1 > 2 * b - ch;
    const long long ex = leftZone ? l : r - cw, ey = topZone ? t : b - ch;
    // Where two zones meet, the pixel is judged by the cw x ch ellipse fitted into that corner of
    // the box. Elsewhere ex and ey go unused.
    if ((leftZone || rightZone) && (topZone || bottomZone))
        return InEllipse(ex, ey, ex + cw, ey + ch, x, y);
    return true;
}

using Inside = std::function<bool(int, int)>;

// The pen wins over the brush on edge pixels, and without a pen the brush fills right up to the
// edge. Neighbours are asked of the shape, not the surface, so a shape cut off by the surface gets
// no outline along the cut.
COLORREF Expected(const Inside& inside, int x, int y, bool pen, bool brush)
{
    if (!inside(x, y))
        return kGround;
    const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
    if (pen && edge)
        return kPen;
    return brush ? kBrush : kGround;
}

// A failed ASSERT leaves this helper but not the test that called it, so a test's loop goes on to
// its next shape.
void Check(TestSurface& s, const Inside& inside, bool pen, bool brush, const char* what)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            ASSERT_EQ(s.At(x, y), Rgb(Expected(inside, x, y, pen, brush))) << what << " at " << x << "," << y;
}

// The tests select these by pointer and put stock objects back before they end, so no surface is
// left holding a tool that is going away.
struct Tools {
    CPen pen { PS_SOLID, 1, kPen };
    CBrush brush { kBrush };
};

void Select(TestSurface& s, Tools& tools, bool pen, bool brush)
{
    if (pen)
        s.dc.SelectObject(&tools.pen);
    else
        s.dc.SelectStockObject(NULL_PEN);
    if (brush)
        s.dc.SelectObject(&tools.brush);
    else
        s.dc.SelectStockObject(NULL_BRUSH);
}

TEST(Shapes, EllipsesMatchTheReference)
{
    // The fixed seed repeats the same boxes on each run with the same standard library. The range
    // reaches past the 36 x 36 surface on both sides, so clipped shapes occur too.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-6, 40);
    Tools tools;
    for (int n = 0; n < 300; ++n) {
        const int l = coordinate(random), t = coordinate(random);
        const int r = l + std::abs(coordinate(random)), b = t + std::abs(coordinate(random));
        // Six rounds in a row go through the four combinations of pen and brush, including
        // neither.
        const bool pen = n % 3 != 0, brush = n % 2 == 0;
        TestSurface s(36, 36, kGround);
        Select(s, tools, pen, brush);
        s.dc.Ellipse(l, t, r, b);
        Check(
            s, [&](int x, int y) { return InEllipse(l, t, r, b, x, y); }, pen, brush, "ellipse");
        s.dc.SelectStockObject(BLACK_PEN);
        s.dc.SelectStockObject(WHITE_BRUSH);
    }
}

TEST(Shapes, RoundedRectanglesMatchTheReference)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-6, 40), corner(0, 12);
    Tools tools;
    for (int n = 0; n < 300; ++n) {
        const int l = coordinate(random), t = coordinate(random);
        const int r = l + std::abs(coordinate(random)), b = t + std::abs(coordinate(random));
        // The first hundred rounds use 5 x 5 corners; later ones range from 0, a square corner, to
        // 12, which can exceed the box.
        const int cw = n < 100 ? 5 : corner(random), ch = n < 100 ? 5 : corner(random);
        const bool pen = n % 3 != 0, brush = n % 2 == 0;
        TestSurface s(36, 36, kGround);
        Select(s, tools, pen, brush);
        s.dc.RoundRect(l, t, r, b, cw, ch);
        Check(
            s, [&](int x, int y) { return InRoundRect(l, t, r, b, cw, ch, x, y); }, pen, brush, "round rect");
        s.dc.SelectStockObject(BLACK_PEN);
        s.dc.SelectStockObject(WHITE_BRUSH);
    }
}

// A box given with its corners swapped draws the same shape as the ordered box.
TEST(Shapes, SwappedCornersDrawTheOrderedBox)
{
    Tools tools;
    TestSurface ordered(30, 30), swapped(30, 30);
    for (TestSurface* s : { &ordered, &swapped })
        Select(*s, tools, true, true);
    ordered.dc.Ellipse(3, 4, 20, 15);
    swapped.dc.Ellipse(20, 15, 3, 4);
    ordered.dc.RoundRect(2, 18, 28, 29, 5, 5);
    swapped.dc.RoundRect(28, 29, 2, 18, 5, 5);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(ordered.At(x, y), swapped.At(x, y)) << x << "," << y;
    // Two blank surfaces would also be equal, so this makes sure something was drawn.
    EXPECT_GT(ordered.Count(kBrush), 100);
    for (TestSurface* s : { &ordered, &swapped }) {
        s->dc.SelectStockObject(BLACK_PEN);
        s->dc.SelectStockObject(WHITE_BRUSH);
    }
}

// The small circle boxes of a 100 x 100 grid: from (15, 15) to (13, 13) is the box (13, 13)-(15, 15).
TEST(Shapes, SmallSwappedBoxIsTheTwoByTwoBox)
{
    Tools tools;
    TestSurface s(30, 30);
    Select(s, tools, false, true);
    s.dc.Ellipse(15, 15, 13, 13);
    EXPECT_EQ(s.Count(kBrush), 4);
    EXPECT_EQ(s.Count(kBrush, 13, 13, 15, 15), 4);
    s.dc.SelectStockObject(BLACK_PEN);
    s.dc.SelectStockObject(WHITE_BRUSH);
}

TEST(Shapes, EmptyBoxesDrawNothing)
{
    Tools tools;
    TestSurface s(30, 30);
    Select(s, tools, true, true);
    s.dc.Ellipse(5, 5, 5, 20);
    s.dc.Ellipse(5, 5, 20, 5);
    s.dc.RoundRect(5, 5, 5, 20, 5, 5);
    s.dc.RoundRect(20, 5, 5, 5, 5, 5);
    // 900 is the whole 30 x 30 surface, so neither outline nor fill may leave a pixel, even when
    // the flat box also has its corners swapped.
    EXPECT_EQ(s.Count(kGround), 900);
    s.dc.SelectStockObject(BLACK_PEN);
    s.dc.SelectStockObject(WHITE_BRUSH);
}

// Boxes on both sides of the size where a row's arithmetic no longer fits 64 bits, seen where
// their outline crosses the surface: at the top, the left and a diagonal.
TEST(Shapes, LargeEllipsesMatchTheReference)
{
    Tools tools;
    for (const long long side : { 46339LL, 46340LL, 46341LL, 46342LL, 70001LL }) {
        // How far in from the box's corner a circle crosses the diagonal: side/2 * (1 - 1/√2),
        // about 10251 for a side of 70001. Shifting the box back by that much brings the outline
        // near (18, 18).
        const long long diagonal = std::llround(side * (1 - 1 / std::sqrt(2.0)) / 2);
        const struct {
            long long left, top;
        } boxes[] = { { 18 - side / 2, 10 }, { 10, 18 - side / 2 }, { 18 - diagonal, 18 - diagonal } };
        for (const auto& box : boxes) {
            const long long l = box.left, t = box.top, r = l + side, b = t + side + 1;
            TestSurface s(36, 36, kGround);
            Select(s, tools, true, true);
            s.dc.Ellipse(int(l), int(t), int(r), int(b));
            Check(
                s, [&](int x, int y) { return InEllipse(l, t, r, b, x, y); }, true, true, "large ellipse");
            s.dc.SelectStockObject(BLACK_PEN);
            s.dc.SelectStockObject(WHITE_BRUSH);
        }
    }
}

TEST(Shapes, HugeShapesAreClipped)
{
    Tools tools;
    TestSurface s(20, 20);
    Select(s, tools, true, true);
    EXPECT_TRUE(s.dc.Ellipse(-100000, -100000, 100000, 100000));
    // The surface lies deep inside the ellipse, so its 20 * 20 pixels are fill and the outline is
    // out of sight.
    EXPECT_EQ(s.Count(kBrush), 400);
    // This box is 4000000000 wide, which does not fit a 32-bit int, and the call has to report
    // failure.
    EXPECT_FALSE(s.dc.Ellipse(-2000000000, 0, 2000000000, 10));
    s.dc.SelectStockObject(BLACK_PEN);
    s.dc.SelectStockObject(WHITE_BRUSH);
}

} // namespace
