/*
 * Tests the drawing surface and the GDI objects by drawing into memory bitmaps and reading the
 * pixels back, mostly through TestSurface, which joins a surface and a bitmap on a ground that is
 * black unless another colour is given. Text is mostly judged by comparison: a surface used before
 * must produce the same pixels and extents as a new one, so anything it keeps between calls must
 * not show. The object tests count handles before and after to find leaks. Throughout, an object
 * is selected, used and then replaced by the previous one before it is destroyed.
 */
#include "platform/gdi/CDC.h"
#include "tests/support/HandleQuota.h"
#include "tests/support/PrintCString.h"
#include "tests/support/PrintGeometry.h"
#include "tests/support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
// Red and blue each have three different channels, so a swapped pair of channels changes the
// colour and fails the test.
const COLORREF kRed = RGB(200, 10, 20);
const COLORREF kBlue = RGB(20, 40, 220);

// Every pixel of the surface, row after row.
std::vector<COLORREF> AllPixels(const TestSurface& s)
{
    // The list does not hold the width, so only surfaces of the same size may be compared by it.
    std::vector<COLORREF> all;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            all.push_back(s.At(x, y).value);
    return all;
}

TEST(Gdi, ColourLayout)
{
    // Red sits in the lowest byte: 1 + (2 << 8) + (3 << 16) = 0x030201.
    EXPECT_EQ(RGB(1, 2, 3), 0x00030201u);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

TEST(Gdi, MulDivRoundsHalfAwayFromZero)
{
    // -1344 / 72 is -18.67 and gives -19, -1680 / 72 is -23.33 and gives -23, and -2016 / 72 is
    // exactly -28. The halves follow: 1.5 gives 2 and -1.5 gives -2.
    EXPECT_EQ(MulDiv(14, -96, 72), -19);
    EXPECT_EQ(MulDiv(14, -120, 72), -23);
    EXPECT_EQ(MulDiv(14, -144, 72), -28);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(3, 1, -2), -2);
    EXPECT_EQ(MulDiv(5, 1, 3), 2);
    // Division by zero answers -1, which is also a possible true result, so a caller cannot tell
    // the two apart by the value.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(CDC, PixelBufferIsRowMajorRgb)
{
    TestSurface s(3, 2);
    s.dc.FillSolidRect(1, 1, 1, 1, RGB(0x12, 0x34, 0x56));
    BITMAP bits;
    ASSERT_EQ(s.bitmap.GetBitmap(&bits), int(sizeof(BITMAP)));
    EXPECT_EQ(bits.bmWidth, 3);
    EXPECT_EQ(bits.bmHeight, 2);
    // Three pixels of four bytes each.
    EXPECT_EQ(bits.bmWidthBytes, 12);
    // Index 4 is row 1 * width 3 + column 1. The word holds red above green above blue, the
    // reverse of a COLORREF, where the same colour is 0x00563412.
    EXPECT_EQ(static_cast<const std::uint32_t*>(bits.bmBits)[4], 0xFF123456u);
}

// Qt reads the buffer as Format_RGB32, whose top byte must be 0xFF: a 0x00 there is a transparent
// pixel wherever Qt honours it (the print preview). Every operation keeps every pixel opaque.
TEST(CDC, EveryOperationLeavesThePixelsOpaque)
{
    struct Operation {
        const char* name;
        // Each operation draws on the surface it is given and must leave none of its own objects
        // selected, since they are destroyed when it returns.
        std::function<void(CDC&)> draw;
    };
    const Operation operations[] = {
        { "new bitmap", [](CDC&) {} },
        { "fill", [](CDC& dc) { dc.FillSolidRect(2, 2, 20, 10, kRed); } },
        { "solid line",
            [](CDC& dc) {
                CPen pen(PS_SOLID, 3, kRed);
                dc.SelectObject(&pen);
                dc.MoveTo(0, 0);
                dc.LineTo(30, 19);
                // The stock pen takes the place of the local one, which is about to be destroyed.
                dc.SelectStockObject(BLACK_PEN);
            } },
        { "dash-dot gaps",
            [](CDC& dc) {
                // A new surface is in OPAQUE mode, so the gaps are painted too, in the background
                // colour.
                CPen pen(PS_DASHDOT, 1, kRed);
                dc.SelectObject(&pen);
                dc.MoveTo(0, 5);
                dc.LineTo(40, 5);
                dc.SelectStockObject(BLACK_PEN);
            } },
        { "ellipse",
            [](CDC& dc) {
                CBrush brush(kRed);
                dc.SelectObject(&brush);
                dc.Ellipse(1, 1, 30, 18);
                dc.SelectStockObject(WHITE_BRUSH);
            } },
        { "rounded rectangle", [](CDC& dc) { dc.RoundRect(3, 3, 35, 17, 5, 5); } },
        { "opaque text", [](CDC& dc) { dc.TextOut(1, 1, CString(u"Ag汉")); } },
        { "transparent text",
            [](CDC& dc) {
                dc.SetBkMode(TRANSPARENT);
                dc.SetTextColor(kRed);
                dc.TextOut(1, 1, CString(u"Ag汉"));
            } },
        { "block transfer",
            [](CDC& dc) {
                dc.FillSolidRect(0, 0, 4, 4, kRed);
                // Copies the surface onto itself, with blocks that overlap from (5, 5) to (9, 9).
                dc.BitBlt(5, 5, 10, 10, &dc, 0, 0, SRCCOPY);
            } },
    };
    for (const Operation& operation : operations) {
        // A new surface and bitmap for each operation, so the pixels of one cannot hide or spoil
        // those of another.
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 20));
        CBitmap* old = dc.SelectObject(&bitmap);
        operation.draw(dc);
        dc.SelectObject(old);
        BITMAP bits;
        ASSERT_TRUE(bitmap.GetBitmap(&bits));
        const auto* pixels = static_cast<const std::uint32_t*>(bits.bmBits);
        // Looks only at the top byte of each pixel; the colours do not matter here.
        const int transparent = static_cast<int>(
            std::count_if(pixels, pixels + 40 * 20, [](std::uint32_t p) { return (p >> 24) != 0xFFu; }));
        EXPECT_EQ(transparent, 0) << operation.name;
    }
}

TEST(CDC, NewMemorySurfaceDefaults)
{
    CDC dc;
    EXPECT_FALSE(dc.IsCreated());
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // A surface that already exists refuses to be created again.
    EXPECT_FALSE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96); // the offscreen screen
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(Rgb(dc.GetBkColor()), Rgb(kWhite));
    EXPECT_EQ(Rgb(dc.GetTextColor()), Rgb(kBlack));
    EXPECT_EQ(dc.GetCurrentPosition(), (CPoint { 0, 0 }));
    // Until a bitmap is selected, a memory surface is one pixel wide and one high.
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 1);
    CPen pen(PS_SOLID, 1, kRed);
    CGdiObject* blackPen = dc.SelectObject(&pen);
    // The object handed back by the first call can be selected again, which is how the code
    // restores a surface.
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(blackPen)), &pen);
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_FALSE(dc.DeleteDC());
    // After DeleteDC nothing can be selected, and the null result says so.
    EXPECT_EQ(dc.SelectObject(&pen), nullptr);
}

TEST(CDC, CompatibleSurfaceTakesTheTargetsPixelsPerInch)
{
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSY), screen.GetDeviceCaps(LOGPIXELSY));
}

TEST(CDC, SelectObjectReturnsThePreviousObjectOfThatKind)
{
    TestSurface s(4, 4);
    // These objects are declared after the surface and so destroyed before it; that is why the
    // test puts the stock ones back at the end.
    CPen first(PS_SOLID, 1, kRed), second(PS_DASHDOT, 1, kWhite);
    CBrush brush(kRed);
    CFont font;
    // A negative height asks for the height of the characters, a positive one for that of the
    // whole cell.
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
        DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Verdana"));
    CPen* stockPen = s.dc.SelectObject(&first);
    ASSERT_NE(stockPen, nullptr);
    EXPECT_EQ(s.dc.SelectObject(&second), &first);
    EXPECT_EQ(s.dc.GetCurrentPen(), &second);
    CBrush* stockBrush = s.dc.SelectObject(&brush);
    ASSERT_NE(stockBrush, nullptr);
    // A stock object takes part in the same exchange: the call returns the brush it displaced.
    EXPECT_EQ(s.dc.SelectStockObject(NULL_BRUSH), &brush);
    CBrush* nullBrush = s.dc.GetCurrentBrush();
    EXPECT_NE(nullBrush, &brush);
    EXPECT_EQ(s.dc.SelectObject(stockBrush), nullBrush);
    CFont* stockFont = s.dc.SelectObject(&font);
    EXPECT_EQ(s.dc.SelectObject(stockFont), &font);
    // Pen, brush and font are kept apart, so the pen selected long before is still the one
    // returned.
    EXPECT_EQ(s.dc.SelectObject(stockPen), &second);

    // An object without a handle is not selected: nothing changes and null comes back.
    CFont empty;
    EXPECT_EQ(s.dc.SelectObject(&empty), nullptr);
    EXPECT_EQ(s.dc.GetCurrentFont(), stockFont);
    EXPECT_EQ(s.dc.SelectObject(static_cast<CFont*>(nullptr)), nullptr);
}

TEST(CDC, FillSolidRectExcludesRightAndBottomAndSetsTheBackgroundColour)
{
    TestSurface s(10, 10);
    s.dc.FillSolidRect(2, 3, 4, 5, kRed);
    EXPECT_EQ(Rgb(s.dc.GetBkColor()), Rgb(kRed));
    // 4 columns by 5 rows are 20 pixels: columns 2 to 5 and rows 3 to 7. The two points checked
    // below are the first ones past the right and bottom edges.
    EXPECT_EQ(s.Count(kRed), 20);
    EXPECT_EQ(s.Count(kRed, 2, 3, 6, 8), 20);
    EXPECT_EQ(s.At(6, 3), Rgb(kBlack));
    EXPECT_EQ(s.At(2, 8), Rgb(kBlack));
}

// A fill of negative height or width covers the rows above y or the columns left of x.
TEST(CDC, FillSolidRectWithNegativeSizesFillsTowardTheTopLeft)
{
    TestSurface s(10, 10);
    // Height -1 from y = 5 covers row 4 alone, here in columns 4 and 5.
    s.dc.FillSolidRect(4, 5, 2, -1, kRed);
    EXPECT_EQ(s.Count(kRed), 2);
    EXPECT_EQ(s.At(4, 4), Rgb(kRed));
    EXPECT_EQ(s.At(5, 4), Rgb(kRed));
    TestSurface t(10, 10);
    // Width -3 from x = 4 covers columns 1 to 3; with rows 5 and 6 that makes 6 pixels.
    t.dc.FillSolidRect(4, 5, -3, 2, kRed);
    EXPECT_EQ(t.Count(kRed, 1, 5, 4, 7), 6);
    EXPECT_EQ(t.Count(kRed), 6);
    TestSurface u(10, 10);
    // A size of zero paints nothing but still sets the background colour.
    u.dc.FillSolidRect(4, 5, 0, 3, kRed);
    u.dc.FillSolidRect(4, 5, 3, 0, kRed);
    EXPECT_EQ(u.Count(kRed), 0);
    EXPECT_EQ(Rgb(u.dc.GetBkColor()), Rgb(kRed));
}

TEST(CDC, FillsAreClippedToTheBitmap)
{
    TestSurface s(10, 10);
    // Columns -5 to 2 and rows -5 to 1 leave 3 by 2 pixels inside the bitmap.
    s.dc.FillSolidRect(-5, -5, 8, 7, kRed);
    EXPECT_EQ(s.Count(kRed), 6);
    // Only the corner from (8, 8) to (9, 9) is inside.
    s.dc.FillSolidRect(8, 8, 100000, 100000, kWhite);
    EXPECT_EQ(s.Count(kWhite), 4);
    // The right and bottom edges come to exactly 0, which is excluded, so no pixel is touched even
    // at the ends of the range of int.
    s.dc.FillSolidRect(-2147483647, -2147483647, 2147483647, 2147483647, kWhite);
    EXPECT_EQ(s.Count(kWhite), 4);
}

TEST(CDC, LineExcludesItsEndPointAndMovesTheCurrentPoint)
{
    TestSurface s(10, 10);
    CPen pen(PS_SOLID, 1, kRed);
    CPen* old = s.dc.SelectObject(&pen);
    // MoveTo returns the point it leaves.
    EXPECT_EQ(s.dc.MoveTo(1, 2), (CPoint { 0, 0 }));
    // Paints x = 1 to 5 and leaves (6, 2) to the next line, so joined lines paint no point twice.
    s.dc.LineTo(6, 2);
    EXPECT_EQ(s.dc.GetCurrentPosition(), (CPoint { 6, 2 }));
    EXPECT_EQ(s.Count(kRed), 5);
    EXPECT_EQ(s.Count(kRed, 1, 2, 6, 3), 5);
    s.dc.LineTo(6, 7); // continues from (6, 2)
    // Rows 2 to 6, the shared corner (6, 2) included.
    EXPECT_EQ(s.Count(kRed, 6, 2, 7, 7), 5);
    EXPECT_EQ(s.At(6, 7), Rgb(kBlack));
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(4, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.At(i, i), Rgb(kRed));
    EXPECT_EQ(s.At(4, 4), Rgb(kBlack));
    s.dc.SelectObject(old);
}

// The cosmetic dash-dot pen: 9 pixels on, 6 off, 3 on, 6 off, from the last MoveTo.
bool DashDotOn(int n)
{
    // One period is 9 + 6 + 3 + 6 = 24 pixels, so the short dash covers 15 to 17. Pixel 40, for
    // example, is 40 % 24 = 16 and lit.
    const int p = n % 24;
    return p < 9 || (p >= 15 && p < 18);
}

TEST(CDC, DashDotLeavesItsGapsUntouchedWhenTransparent)
{
    TestSurface s(60, 3, kRed);
    CPen pen(PS_DASHDOT, 1, kWhite);
    CPen* old = s.dc.SelectObject(&pen);
    s.dc.SetBkMode(TRANSPARENT);
    // Differs from the ground, so a gap painted in spite of the TRANSPARENT mode would show.
    s.dc.SetBkColor(kBlack);
    s.dc.MoveTo(0, 1);
    s.dc.LineTo(60, 1);
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(s.At(x, 1), Rgb(DashDotOn(x) ? kWhite : kRed)) << x;
    // The rows above and below stay free of the pen, which is one pixel wide.
    EXPECT_EQ(s.Count(kWhite, 0, 0, 60, 1) + s.Count(kWhite, 0, 2, 60, 3), 0);
    s.dc.SelectObject(old);
}

TEST(CDC, DashDotPaintsItsGapsInTheBackgroundColourWhenOpaque)
{
    TestSurface s(60, 3, kRed);
    CPen pen(PS_DASHDOT, 1, kWhite);
    CPen* old = s.dc.SelectObject(&pen);
    s.dc.SetBkMode(OPAQUE);
    s.dc.SetBkColor(RGB(1, 2, 3));
    // The pattern runs on across LineTo calls.
    s.dc.MoveTo(0, 1);
    s.dc.LineTo(20, 1);
    // Pixel 20 lies in the second gap, 18 to 23. A pattern begun anew at this call would paint 20
    // to 28 white instead.
    s.dc.LineTo(60, 1);
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(s.At(x, 1), DashDotOn(x) ? Rgb(kWhite) : Rgb(1, 2, 3)) << x;
    s.dc.SelectObject(old);
}

TEST(CDC, NullPenDrawsNothingButMoves)
{
    TestSurface s(10, 10);
    s.dc.SelectStockObject(NULL_PEN);
    s.dc.MoveTo(0, 0);
    s.dc.LineTo(9, 9);
    EXPECT_EQ(s.Count(kBlack), 100);
    EXPECT_EQ(s.dc.GetCurrentPosition(), (CPoint { 9, 9 }));
    s.dc.SelectStockObject(BLACK_PEN);
}

TEST(CDC, BitBltCopiesAClippedBlock)
{
    TestSurface source(6, 6, kRed);
    TestSurface target(8, 8);
    // Of the 6 by 6 block, 4 by 4 pixels fit into the target from (4, 4).
    EXPECT_TRUE(target.dc.BitBlt(4, 4, 6, 6, &source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.Count(kRed), 16);
    EXPECT_EQ(target.Count(kRed, 4, 4, 8, 8), 16);
    // Columns -3 to -1 fall outside, which leaves three pixels in the row.
    EXPECT_TRUE(target.dc.BitBlt(-3, 0, 6, 1, &source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.Count(kRed, 0, 0, 8, 1), 3);
    // An operation code other than SRCCOPY: the call reports failure.
    EXPECT_FALSE(target.dc.BitBlt(0, 0, 6, 6, &source.dc, 0, 0, 0x00EE0086));
    // An empty block counts as success.
    EXPECT_TRUE(target.dc.BitBlt(0, 0, 0, 0, &source.dc, 0, 0, SRCCOPY));
}

TEST(CDC, TextIsDrawnWithItsTopLeftAtThePoint)
{
    TestSurface s(200, 60);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetTextColor(kWhite);
    s.dc.TextOut(20, 30, CString(u"0123456789"));
    // Counts the pixels the text touched, and those of them that lie above the point or to the
    // left of it.
    int lit = 0, above = 0, left = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = s.At(x, y).value;
            if (c == kBlack)
                continue;
            ++lit;
            above += y < 30;
            // Compares with 19 and not 20, which allows one column of smoothing to the left of the
            // point.
            left += x < 19;
            // Equal channels also rule out smoothing by coloured subpixels, whose edges would be
            // tinted.
            EXPECT_EQ(GetRValue(c), GetGValue(c)); // grey levels of white over black
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(left, 0);
}

TEST(CDC, OpaqueTextFillsItsBoxWithTheBackgroundColour)
{
    TestSurface s(200, 60);
    s.dc.SetBkMode(OPAQUE);
    s.dc.SetBkColor(kRed);
    s.dc.TextOut(10, 10, CString(u"Hi"));
    const CSize extent = s.dc.GetTextExtent(u"Hi", 2);
    // The glyphs take some of the box, so more than half of it must be background, not all.
    EXPECT_GT(s.Count(kRed), extent.cx * extent.cy / 2);
    EXPECT_EQ(s.Count(kRed, 0, 0, 200, 10), 0);
}

// The memory surface's default font stands for the system font: a bold face with a 16-pixel cell.
TEST(CDC, DefaultFontHasASixteenPixelCell)
{
    TestSurface s(10, 10);
    CFont* current = s.dc.GetCurrentFont();
    EXPECT_EQ(s.dc.SelectStockObject(SYSTEM_FONT), current);
    const CSize extent = s.dc.GetTextExtent(u"0", 1);
    // One pixel either way is allowed around the cell of 16.
    EXPECT_GE(extent.cy, 15);
    EXPECT_LE(extent.cy, 17);
}

TEST(CDC, ChineseTextHasGlyphsOfItsOwn)
{
    // Missing glyphs would all be drawn as the same box.
    std::set<std::vector<COLORREF>> shapes;
    for (const char16_t* ch : { u"随", u"机", u"序", u"列" }) {
        TestSurface s(40, 40);
        CFont font;
        font.CreateFont(-19, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
            DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Verdana");
        CFont* old = s.dc.SelectObject(&font);
        s.dc.SetBkMode(TRANSPARENT);
        s.dc.SetTextColor(kWhite);
        s.dc.TextOut(2, 2, ch, 1);
        s.dc.SelectObject(old);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                pixels.push_back(s.At(x, y).value);
        // Makes sure that the character left a real mark, since an empty picture could be as
        // distinct as a glyph.
        EXPECT_GT(40 * 40 - s.Count(kBlack), 40);
        // Equal pictures fall together in the set, so four entries at the end mean four different
        // shapes.
        shapes.insert(pixels);
    }
    EXPECT_EQ(shapes.size(), 4u);
}

// One surface draws text the way a fresh surface does after its font or its bitmap changes,
// including a font deleted and replaced by another.
TEST(CDC, TextFollowsTheSelectedFontAndBitmap)
{
    auto makeFont = [](CFont& font, int height) {
        font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
            DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Verdana");
    };
    // Takes its font out of the surface again before it returns, so the caller may delete the font
    // at once.
    auto write = [](TestSurface& s, CFont& font) {
        CFont* old = s.dc.SelectObject(&font);
        s.dc.SetBkMode(TRANSPARENT);
        s.dc.SetTextColor(kWhite);
        s.dc.TextOut(3, 3, CString(u"Ag"));
        const CSize extent = s.dc.GetTextExtent(u"Ag", 2);
        s.dc.SelectObject(old);
        return extent;
    };
    for (const int height : { -12, -30 }) {
        // The reference: this surface has known no other font and no other bitmap.
        TestSurface fresh(80, 50);
        CFont font;
        makeFont(font, height);
        const CSize freshExtent = write(fresh, font);

        TestSurface reused(80, 50);
        auto small = std::make_unique<CFont>();
        makeFont(*small, -20);
        write(reused, *small);
        // Deleted before its replacement is made, so the new font may get the same address or
        // handle. Anything the surface keeps under either would then wrongly pass for the new
        // font's.
        small.reset();
        CBitmap second;
        second.CreateCompatibleBitmap(&reused.dc, 80, 50);
        // The new bitmap also removes the small text from the pixels compared below.
        CBitmap* first = reused.dc.SelectObject(&second);
        CFont replacement;
        makeFont(replacement, height);
        EXPECT_EQ(write(reused, replacement), freshExtent) << height;
        EXPECT_EQ(AllPixels(reused), AllPixels(fresh)) << height;
        // The first bitmap goes back in before the second is destroyed at the end of the round.
        reused.dc.SelectObject(first);
    }
}

// A surface lays each text out once and keeps it for the next time; texts drawn from what it
// kept, and again after so many others that it kept no more, are the texts it drew first.
TEST(CDC, TextDrawnAgainIsTheTextDrawnFirst)
{
    // Letter pairs that fonts often set closer, Chinese among digits, a superscript, and spaces at
    // both ends: texts in which a layout kept wrongly would shift something.
    const std::u16string texts[] = { u"AVATAR Wo", u"种子1，10000个值", u"ν² = 6357962 (391, -2491)", u" 2 " };
    const auto drawAll = [&](TestSurface& s) {
        s.dc.SetBkMode(TRANSPARENT);
        s.dc.SetTextColor(kWhite);
        int y = 0;
        for (const std::u16string& text : texts) {
            // Each text gets a band of its own, 20 rows high, and the four bands fill the 80 rows.
            // The fill wipes out what an earlier round drew there.
            s.dc.FillSolidRect(0, y, 200, 20, kRed);
            s.dc.TextOut(2, y, text.c_str(), static_cast<int>(text.size()));
            y += 20;
        }
    };
    TestSurface first(200, 80);
    drawAll(first);
    TestSurface surface(200, 80);
    // The first round fills whatever the surface keeps and then floods it; the second draws the
    // same texts after that flood.
    for (int round = 0; round < 2; ++round) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&surface.dc, 200, 80));
        CBitmap* old = surface.dc.SelectObject(&bitmap);
        drawAll(surface);
        EXPECT_EQ(surface.dc.GetTextExtent(texts[1].c_str(), static_cast<int>(texts[1].size())),
            first.dc.GetTextExtent(texts[1].c_str(), static_cast<int>(texts[1].size())));
        // The surface's own bitmap returns, both to be drawn on next and because the local one
        // ends with this round.
        surface.dc.SelectObject(old);
        drawAll(surface);
        EXPECT_EQ(AllPixels(surface), AllPixels(first)) << round;
        // Far more texts than a surface keeps, each measured as a new surface measures it.
        for (int i = 0; i < 3000; ++i) {
            // 7919 shares no factor with 100000, so the 3000 numbers are all different: 0, 7919,
            // 15838 and so on. The product stays below 24 million and fits an int.
            const std::string digits = std::to_string(i * 7919 % 100000) + (i % 2 ? "." : "");
            const std::u16string text(digits.begin(), digits.end());
            const CSize extent = surface.dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
            // Every hundredth text is compared, 30 in a round, since each comparison makes a
            // surface of its own.
            if (i % 100 == 99) {
                TestSurface fresh(1, 1);
                ASSERT_EQ(extent, fresh.dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()))) << digits;
            }
        }
    }
}

// A text drawn again where the pixels under it and its colours are those of last time is copied
// from last time; anywhere else it is drawn anew. Either way it is what a new surface draws.
TEST(CDC, TextDrawnAgainOverOtherPixelsIsDrawnAnew)
{
    struct Case {
        const char* name;
        int x, y;
        COLORREF ground, text;
        int mode;
    };
    // The order of the rows is part of the test: all are drawn on one surface in turn, so each
    // meets what the rows before it left to be reused. The last row follows two that were cut by
    // an edge, whose partial pictures must not stand in for the whole text.
    const Case cases[] = {
        { "as last time", 10, 10, kRed, kWhite, TRANSPARENT },
        { "the same, again", 10, 10, kRed, kWhite, TRANSPARENT },
        { "in another colour", 10, 10, kRed, kBlack, TRANSPARENT },
        { "elsewhere on the same ground", 40, 30, kRed, kWhite, TRANSPARENT },
        { "on another ground", 10, 10, kBlue, kWhite, TRANSPARENT },
        { "opaque", 10, 10, kRed, kWhite, OPAQUE },
        { "cut by the left edge", -7, 10, kRed, kWhite, TRANSPARENT },
        { "cut by the bottom edge", 10, 52, kRed, kWhite, TRANSPARENT },
        { "whole again", 10, 10, kRed, kWhite, TRANSPARENT },
    };
    const auto draw = [](TestSurface& s, const Case& c) {
        // Covers everything from the row before, so only this row's text and mark can be in the
        // comparison.
        s.dc.FillSolidRect(0, 0, s.Width(), s.Height(), c.ground);
        s.dc.FillSolidRect(0, 0, 3, 3, RGB(10, 200, 30)); // a mark the text does not reach
        s.dc.SetBkMode(c.mode);
        s.dc.SetBkColor(kBlue);
        s.dc.SetTextColor(c.text);
        s.dc.TextOut(c.x, c.y, CString(u"种子1，AVo"));
    };
    TestSurface kept(120, 60);
    for (const Case& c : cases) {
        draw(kept, c);
        // A new surface has no earlier text to copy from, so it shows the text drawn anew.
        TestSurface fresh(120, 60);
        draw(fresh, c);
        EXPECT_EQ(AllPixels(kept), AllPixels(fresh)) << c.name;
        // The mark accounts for only 9 of these pixels, so the text itself must be there: two
        // surfaces without text would also be equal.
        EXPECT_GT(120 * 60 - fresh.Count(c.ground), 40) << c.name;
    }
}

// One font drawing on one bitmap, then another, then the first again: each text lands in the
// bitmap selected when it was drawn, and a text drawn between fills shows above the first fill.
TEST(CDC, TextWithOneFontFollowsEachBitmapSelectedInTurn)
{
    TestSurface s(60, 30);
    CBitmap other;
    ASSERT_TRUE(other.CreateCompatibleBitmap(&s.dc, 60, 30));
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetTextColor(kWhite);
    s.dc.TextOut(2, 2, CString(u"平均"));
    // Pixels fully covered by a glyph are pure white on any ground, so their number can be
    // compared between the black and the red bitmap.
    const int firstText = s.Count(kWhite);
    ASSERT_GT(firstText, 0);

    CBitmap* first = s.dc.SelectObject(&other);
    s.dc.FillSolidRect(0, 0, 60, 30, kRed);
    s.dc.TextOut(2, 2, CString(u"平均"));
    EXPECT_EQ(s.Count(kWhite), firstText);
    s.dc.SelectObject(first);

    // The first bitmap still holds its one text: nothing drawn while the other was selected has
    // reached it.
    EXPECT_EQ(s.Count(kWhite), firstText);
    // Wipes out the text at x = 2. If that one were drawn late, after this fill, it would show in
    // the left half, which the last check finds empty.
    s.dc.FillSolidRect(0, 0, 60, 30, kRed);
    s.dc.TextOut(30, 2, CString(u"平均"));
    EXPECT_EQ(s.Count(kWhite, 30, 0, 60, 30), firstText);
    EXPECT_EQ(s.Count(kWhite, 0, 0, 30, 30), 0);
}

// Characters already drawn are known to the fonts; one no font has fails after them, every time.
TEST(CDC, TextThatNoFontCanShowRaisesAResourceExceptionAfterOtherText)
{
    TestSurface s(60, 30);
    EXPECT_TRUE(s.dc.TextOut(2, 2, CString(u"1 平均")));
    const char16_t mixed[] = { u'1', u'平', 0xDBFF, 0xDFFD, 0 }; // ends in U+10FFFD, a private code point
    // Four units: two characters that were drawn before and the two halves of the last one. The
    // closing zero is not counted.
    EXPECT_THROW(s.dc.TextOut(2, 2, mixed, 4), CResourceException);
    // Asked twice, so that a layout that failed cannot be kept and pass for a good one the next
    // time.
    EXPECT_THROW(s.dc.TextOut(2, 2, mixed, 4), CResourceException);
}

TEST(GdiObjects, DeleteObjectAndDestructorsFreeTheirHandles)
{
    // Only differences from this number are checked, since other objects of the process may hold
    // handles.
    const int before = GdiGetHandleCount();
    {
        CPen pen(PS_SOLID, 1, kRed);
        CBrush brush(kRed);
        CFont font;
        font.CreateFont(-19, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Verdana");
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, 2, 2);
        EXPECT_EQ(GdiGetHandleCount(), before + 4);
        EXPECT_TRUE(pen.DeleteObject());
        // A second deletion has nothing to free and says so. The destructor of the pen then meets
        // the same state and must not lower the count again.
        EXPECT_FALSE(pen.DeleteObject());
        EXPECT_EQ(GdiGetHandleCount(), before + 3);
    }
    EXPECT_EQ(GdiGetHandleCount(), before);
}

TEST(GdiObjects, CreationFailureRaisesAResourceExceptionAndLeaksNothing)
{
    const int before = GdiGetHandleCount();
    // 17 is not a pen style the constructor accepts.
    EXPECT_THROW(CPen(17, 1, kRed), CResourceException);
    {
        const HandleQuota oneMore(before + 1);
        auto makeTwo = [] {
            // The pen takes the one handle left, and the brush then throws. Unwinding destroys the
            // pen, or the count would stay at before + 1.
            CPen first(PS_SOLID, 1, kRed);
            CBrush second(kRed);
        };
        EXPECT_THROW(makeTwo(), CResourceException);
        EXPECT_EQ(GdiGetHandleCount(), before);
    }
    const HandleQuota none(before);
    // With no handle left, the constructor can only throw, while the Create functions below report
    // the failure in their result.
    EXPECT_THROW(CBrush { kRed }, CResourceException);
    CFont font;
    EXPECT_FALSE(font.CreateFont(-19, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Verdana"));
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(nullptr, 2, 2));
    CDC dc;
    EXPECT_FALSE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(GdiGetHandleCount(), before);
}

// A bitmap without pixels would leave the picture unpainted and pass for a drawn one.
TEST(GdiObjects, ABitmapWhosePixelsCannotBeHadRaisesBadAlloc)
{
    const int before = GdiGetHandleCount();
    CBitmap huge;
    // Some 2^62 pixels are more than any memory holds. This failure is thrown, not returned, so a
    // caller that ignores results cannot miss it.
    EXPECT_THROW(huge.CreateCompatibleBitmap(nullptr, 2147483647, 2147483647), std::bad_alloc);
    // After the exception the object is as empty as before the call, and no handle is lost.
    EXPECT_EQ(huge.GetSafeHandle(), nullptr);
    EXPECT_EQ(GdiGetHandleCount(), before);
}

// Text that no font can show is a failure, not boxes or nothing.
TEST(CDC, TextThatNoFontCanShowRaisesAResourceException)
{
    TestSurface s(60, 30);
    const char16_t unassigned[] = { 0xDBFF, 0xDFFD, 0 }; // U+10FFFD, a private code point no font has
    EXPECT_THROW(s.dc.TextOut(2, 2, unassigned, 2), CResourceException);
    // The surface is still black all over: the call fails before it paints anything.
    EXPECT_EQ(s.Count(kBlack), 60 * 30);
    EXPECT_TRUE(s.dc.TextOut(2, 2, CString(u"1 平均")));
}

// A new bitmap is black wherever nothing was drawn, whatever its first drawings were: whole rows
// from the top (as a background starts), rows further down, part of a row, or none at all. The
// bitmaps are small enough for the sanitizer's allocator to fill their memory with garbage.
TEST(GdiObjects, ANewBitmapIsBlackWhereverNothingWasDrawn)
{
    struct Fill {
        // The arguments of FillSolidRect in their order; sizes may be zero or negative.
        int x, y, cx, cy;
    };
    // The sixth case is wider than the bitmap, so clipping turns it into the whole rows 1 and 2,
    // and row 0 is painted after them. The seventh paints nothing: one fill has no height, the
    // other covers rows -2 and -1.
    const std::vector<std::vector<Fill>> cases = {
        {},
        { { 0, 0, 10, 3 } },
        { { 0, 4, 10, 2 } },
        { { 2, 2, 3, 3 } },
        { { 0, 0, 10, 2 }, { 0, 2, 10, 2 }, { 3, 6, 2, 1 } },
        { { -5, 1, 30, 2 }, { 0, 0, 10, 1 } },
        { { 0, 3, 10, 0 }, { 0, 0, 10, -2 } },
        { { 0, 0, 10, 2 }, { 0, 5, 10, 1 } },
    };
    constexpr int kWidth = 10, kHeight = 8;
    for (size_t i = 0; i < cases.size(); ++i) {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        // A plain model of the bitmap: black at first, then painted pixel by pixel with the same
        // fills.
        std::vector<COLORREF> expected(kWidth * kHeight, kBlack);
        for (const Fill& fill : cases[i]) {
            dc.FillSolidRect(fill.x, fill.y, fill.cx, fill.cy, kRed);
            // The smaller of the two edges comes first, so a negative size runs the right way: y =
            // 0 with height -2 covers -2 to -1. The bounds check below then does the clipping.
            for (int y = std::min(fill.y, fill.y + fill.cy); y < std::max(fill.y, fill.y + fill.cy); ++y)
                for (int x = std::min(fill.x, fill.x + fill.cx); x < std::max(fill.x, fill.x + fill.cx); ++x)
                    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
                        expected[y * kWidth + x] = kRed;
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(Rgb(dc.GetPixel(x, y)), Rgb(expected[y * kWidth + x]))
                    << "case " << i << " at " << x << "," << y;
        BITMAP bits;
        ASSERT_NE(bitmap.GetBitmap(&bits), 0);
        const auto* raw = static_cast<const std::uint32_t*>(bits.bmBits);
        // Reads the memory itself as well, where a black pixel must be exactly 0xFF000000. A pixel
        // left unset, or black with another top byte, would make the count too small.
        EXPECT_EQ(std::count(raw, raw + kWidth * kHeight, 0xFF000000u), std::ranges::count(expected, kBlack)) << i;
        dc.SelectObject(pOld);
    }
}

// What another surface copies or Qt reads of a new bitmap is black too.
TEST(GdiObjects, ANewBitmapCopiesAsBlack)
{
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(nullptr));
    CBitmap fresh;
    ASSERT_TRUE(fresh.CreateCompatibleBitmap(&source, 6, 6));
    CBitmap* pOld = source.SelectObject(&fresh);
    TestSurface target(6, 6, kRed);
    // Nothing has been drawn on the source yet, so this copy is the first use of its pixels. The
    // red target shows that all 36 really arrive.
    EXPECT_TRUE(target.dc.BitBlt(0, 0, 6, 6, &source, 0, 0, SRCCOPY));
    EXPECT_EQ(target.Count(kBlack), 36);
    source.SelectObject(pOld);
}

TEST(GdiObjects, BitmapSizes)
{
    CBitmap empty;
    // A width of zero is accepted and reported as zero, while a negative one is refused through
    // the result.
    EXPECT_TRUE(empty.CreateCompatibleBitmap(nullptr, 0, 5));
    BITMAP bits;
    empty.GetBitmap(&bits);
    EXPECT_EQ(bits.bmWidth, 0);
    CBitmap negative;
    EXPECT_FALSE(negative.CreateCompatibleBitmap(nullptr, -1, 5));
}

} // namespace
