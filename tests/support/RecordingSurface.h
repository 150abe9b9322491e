/*
 * Each override notes its arguments in a list and then calls the CDC method it replaces, so the
 * pixels are drawn as well and a test can check both. A painter is handed the dc of a
 * RecordingSurface; the test then reads the lists or single pixels through At. The lists only
 * grow, and the order between calls of different kinds is not kept.
 */
#pragma once
// A memory surface that also writes down the drawing calls made on it, for the painters' tests.
#include "platform/gdi/CDC.h"
#include "tests/support/PrintGeometry.h"
#include "tests/support/Rgb.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

struct Fill {
    int x, y, cx, cy;
    COLORREF color;
};
// The fill covers x, y, cx, cy in the colour.
inline void ExpectFill(const Fill& f, int x, int y, int cx, int cy, COLORREF color)
{
    // Field by field, so a failure names the value that differs.
    EXPECT_EQ(f.x, x);
    EXPECT_EQ(f.y, y);
    EXPECT_EQ(f.cx, cx);
    EXPECT_EQ(f.cy, cy);
    EXPECT_EQ(Rgb(f.color), Rgb(color));
}
struct Text {
    int x, y;
    std::u16string text;
};
struct Box {
    int left, top, right, bottom;
    friend bool operator==(const Box&, const Box&) = default;
};
// GoogleTest finds this by its name and prints a failing Box with it.
inline void PrintTo(const Box& box, std::ostream* out)
{
    *out << "Box(" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << ')';
}

class RecordingDC : public CDC {
public:
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) override
    {
        fills.push_back({ x, y, cx, cy, clr });
        CDC::FillSolidRect(x, y, cx, cy, clr);
    }
    BOOL TextOut(int x, int y, LPCTSTR text, int count) override
    {
        // Exactly count characters are copied, so the text needs no terminating zero, but count
        // must not be negative.
        texts.push_back({ x, y, std::u16string(text, static_cast<size_t>(count)) });
        return CDC::TextOut(x, y, text, count);
    }
    CPoint MoveTo(int x, int y) override
    {
        moves.push_back({ x, y });
        return CDC::MoveTo(x, y);
    }
    BOOL LineTo(int x, int y) override
    {
        // Only the end point is kept; the start is wherever the previous MoveTo or LineTo ended.
        lines.push_back({ x, y });
        return CDC::LineTo(x, y);
    }
    BOOL Ellipse(int l, int t, int r, int b) override
    {
        ellipses.push_back({ l, t, r, b });
        ellipseBrushes.push_back(GetCurrentBrush());
        return CDC::Ellipse(l, t, r, b);
    }
    BOOL RoundRect(int l, int t, int r, int b, int cw, int ch) override
    {
        // The corner size is checked here because Box has no room for it.
        EXPECT_EQ(cw, 5);
        EXPECT_EQ(ch, 5);
        roundRects.push_back({ l, t, r, b });
        return CDC::RoundRect(l, t, r, b, cw, ch);
    }

    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<CPoint> moves, lines;
    std::vector<Box> ellipses, roundRects;
    // Same index as ellipses; the pointers are not owned, so compare them only while the brushes
    // live.
    std::vector<CBrush*> ellipseBrushes;
};

struct RecordingSurface {
    RecordingDC dc;
    CBitmap bitmap;
    CBitmap* pOldBitmap = nullptr;

    RecordingSurface(int width, int height)
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, width, height));
        pOldBitmap = dc.SelectObject(&bitmap);
    }
    // Members go in reverse order, bitmap before dc, so the bitmap must be deselected first.
    ~RecordingSurface() { dc.SelectObject(pOldBitmap); }
    Rgb At(int x, int y) const { return Rgb(dc.GetPixel(x, y)); }
};
