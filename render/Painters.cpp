#include "render/Painters.h"

#include "engine/CDapplixDoc.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Truncation toward zero; values beyond the int range stop at its ends.
int Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

// The picture's geometry holds some values as 32-bit floats: the band height, the histogram's step
// and scale, the grid's box. Rounding exactly there decides which pixel an edge falls on, so the
// pictures stay pixel for pixel the same at every size.
double ToFloatPrecision(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

const COLORREF kWhite = RGB(255, 255, 255);

} // namespace

void DrawBackground(CDC& dc, int width, int height)
{
    const double band = ToFloatPrecision(height / 100.0);
    const int bandHeight = Trunc(band + 1.0);
    const double redStep = ToFloatPrecision(0.07), greenStep = ToFloatPrecision(0.82),
                 blueStep = ToFloatPrecision(0.87);
    for (int i = 0; i < 100; ++i) {
        const int y = Trunc(ToFloatPrecision(i) * band);
        const BYTE red = static_cast<BYTE>(Trunc(9 + redStep * i));
        const BYTE green = static_cast<BYTE>(Trunc(80 + greenStep * i));
        const BYTE blue = static_cast<BYTE>(Trunc(168 + blueStep * i));
        dc.FillSolidRect(0, y, width, bandHeight, RGB(red, green, blue));
    }
}

BOOL CreatePictureFont(CFont& font, int logPixelsY)
{
    return font.CreateFont(MulDiv(14, -logPixelsY, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_STROKE_PRECIS,
        CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Verdana");
}

void DrawCaption(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kWhite);
    dc.TextOut(2, 2, doc.Caption(), doc.Caption().GetLength());
    dc.SelectObject(pOldFont);
}

HistogramLayout HistogramLayoutOf(const CDapplixDoc& doc, int width, int height)
{
    HistogramLayout layout;
    layout.axisY = height * 0.9;
    layout.step = ToFloatPrecision(width * 0.8 / kBuckets);
    layout.scale = ToFloatPrecision(doc.MaxCount() / (0.8 * height));
    layout.margin = width * 0.1;
    return layout;
}

CRect HistogramBar(const HistogramLayout& layout, const CDapplixDoc& doc, int i)
{
    const double h = ToFloatPrecision(doc.BucketCount(i)) / layout.scale;
    const int x = Trunc(i * layout.step + layout.margin);
    const int y = Trunc(layout.axisY - h);
    // One pixel wider than the step, so neighbouring bars touch without a gap; h - 1 high, and a
    // fill leaves out its bottom row, so every bar stops short of the axis and the dashed line
    // stays whole.
    return CRect(x, y, x + Trunc(layout.step + 1.0), y + Trunc(h - 1.0));
}

void DrawHistogram(CDC& dc, const CDapplixDoc& doc, int width, int height)
{
    if (height <= 0)
        return;
    CPen axisPen(PS_DASHDOT, 1, kWhite);
    CPen* pOldPen = dc.SelectObject(&axisPen);

    const HistogramLayout layout = HistogramLayoutOf(doc, width, height);
    dc.MoveTo(0, Trunc(layout.axisY));
    dc.LineTo(width, Trunc(layout.axisY));

    const int labelY = Trunc(layout.axisY + 2.0);
    CString label;
    for (int i = 0; i < kBuckets; ++i) {
        const double count = ToFloatPrecision(doc.BucketCount(i));
        const CRect bar = HistogramBar(layout, doc, i);
        // The colour byte keeps the value's low eight bits. A count never exceeds the scale, which
        // only grows, so the value is 0 to 255 and the mask only says what the byte would keep.
        const BYTE green = static_cast<BYTE>(static_cast<long long>(std::trunc(count * 255 / doc.MaxCount())) & 0xFF);
        dc.FillSolidRect(bar, RGB(234, green, 0));
        if (i % 10 == 0) {
            label.Format(u"%d", i / 2);
            dc.TextOut(bar.left, labelY, label, label.GetLength());
        }
    }
    label.Format(u"%d", 100);
    dc.TextOut(Trunc(layout.step * kBuckets + layout.margin), labelY, label, label.GetLength());

    dc.SelectObject(pOldPen);
    axisPen.DeleteObject();
}

GridLayout GridLayoutOf(int width, int height)
{
    GridLayout layout;
    const double side = ToFloatPrecision(std::min(width, height) * 0.8);
    layout.left = ToFloatPrecision((width - side) * 0.5);
    layout.top = ToFloatPrecision((height - side) * 0.5);
    layout.cell = ToFloatPrecision(side / kGridSide);
    return layout;
}

CRect GridCircle(const GridLayout& layout, int r, int c)
{
    return CRect(Trunc(layout.left + layout.cell * c + 5), Trunc(layout.top + layout.cell * r + 5),
        Trunc(layout.left + layout.cell * (c + 1) - 5), Trunc(layout.top + layout.cell * (r + 1) - 5));
}

void DrawColoringGrid(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    CPen nullPen(PS_NULL, 0, RGB(255, 255, 0));
    CPen framePen(PS_SOLID, 1, kWhite);
    CBrush oneBrush(RGB(32, 239, 244));
    CBrush zeroBrush(RGB(238, 79, 38));

    CPen* pOldPen = dc.SelectObject(&nullPen);
    CBrush* pOldBrush = dc.SelectObject(&oneBrush);

    const GridLayout layout = GridLayoutOf(width, height);

    for (int r = 0; r < kGridSide; ++r) {
        for (int c = 0; c < kGridSide; ++c) {
            dc.SelectObject(doc.Cell(r, c) != 0 ? &oneBrush : &zeroBrush);
            const CRect circle = GridCircle(layout, r, c);
            dc.Ellipse(circle.left, circle.top, circle.right, circle.bottom);
        }
    }

    dc.SelectStockObject(NULL_BRUSH);
    dc.SelectObject(&framePen);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 2; ++j) {
            dc.RoundRect(Trunc(layout.left + 5 * j * layout.cell + 2), Trunc(layout.top + 2 * i * layout.cell + 2),
                Trunc(layout.left + 5 * (j + 1) * layout.cell - 2), Trunc(layout.top + 2 * (i + 1) * layout.cell - 2),
                5, 5);
        }
    }

    CFont* pOldFont = dc.SelectObject(&font);
    CString statistics;
    const LasVegasOutcome colouring = doc.Colouring();
    statistics.Format(u"%d次着色中，平均尝试次数%2f,最短次数%d,最长次数%d", kColourings,
        colouring.total / double(kColourings), colouring.fewest, colouring.most);
    dc.TextOut(2, Trunc(height * 0.9 + 2.0), statistics, statistics.GetLength());

    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldFont);

    nullPen.DeleteObject();
    oneBrush.DeleteObject();
    zeroBrush.DeleteObject();
    framePen.DeleteObject();
}
