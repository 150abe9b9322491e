#pragma once
// A memory surface with a bitmap selected, for the tests of the drawing surface and the painters.
#include "platform/gdi/CDC.h"
#include "tests/support/Rgb.h"

#include <gtest/gtest.h>

struct TestSurface {
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOldBitmap = nullptr;

    TestSurface(int width, int height, COLORREF fill = RGB(0, 0, 0))
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, width, height));
        pOldBitmap = dc.SelectObject(&bitmap);
        const COLORREF bk = dc.GetBkColor();
        dc.FillSolidRect(0, 0, width, height, fill);
        dc.SetBkColor(bk);
    }
    ~TestSurface() { dc.SelectObject(pOldBitmap); }

    Rgb At(int x, int y) const { return Rgb(dc.GetPixel(x, y)); }
    int Width() const { return dc.GetDeviceCaps(HORZRES); }
    int Height() const { return dc.GetDeviceCaps(VERTRES); }
    // Pixels of the colour c inside x0..x1-1 x y0..y1-1.
    int Count(COLORREF c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y) == Rgb(c);
        return n;
    }
    int Count(COLORREF c) const { return Count(c, 0, 0, Width(), Height()); }
};
