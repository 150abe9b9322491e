/*
 * Checks the painting of the gradient and of the caption on a RecordingSurface, whose dc keeps the
 * fills and texts it was given and whose At returns the resulting pixel. The tests compare both,
 * because overlapping bands make the visible picture differ from the list of calls. The caption
 * tests also build a document with an attached view, since the caption's font is taken from that
 * view.
 */
#include "render/CDapplixView.h"
#include "render/Painters.h"
#include "tests/support/DocumentContents.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

struct Band {
    int i, red, green, blue;
};
// The band colours, as tabulated for the gradient.
const Band kBands[] = { { 0, 9, 80, 168 }, { 1, 9, 80, 168 }, { 2, 9, 81, 169 }, { 49, 12, 120, 210 },
    { 50, 12, 120, 211 }, { 51, 12, 121, 212 }, { 97, 15, 159, 252 }, { 98, 15, 160, 253 }, { 99, 15, 161, 254 } };

// Each band is two rows tall at height 100, so band i also paints row i + 1 until band i + 1
// covers it. The pixel check therefore depends on the bands being painted from first to last.
TEST(DrawBackground, BandColours)
{
    RecordingSurface s(3, 100);
    DrawBackground(s.dc, 3, 100);
    ASSERT_EQ(s.dc.fills.size(), 100u);
    for (const Band& band : kBands) {
        EXPECT_EQ(Rgb(s.dc.fills[band.i].color), Rgb(band.red, band.green, band.blue)) << band.i;
        // At height 100 row i shows band i.
        EXPECT_EQ(s.At(1, band.i), Rgb(band.red, band.green, band.blue)) << band.i;
    }
    // FillSolidRect leaves its colour behind as the background colour, here that of the last band.
    EXPECT_EQ(Rgb(s.dc.GetBkColor()), Rgb(15, 161, 254));
}

struct Geometry {
    int height, bandHeight, y0, y1, y2, y3, y98, y99;
};

TEST(DrawBackground, BandGeometry)
{
    // Band i starts at i * height / 100, rounded down, and is height / 100 + 1 rows tall in
    // integer division. At height 550 band 3 starts at 16 (from 16.5) and is 6 rows tall; the
    // extra row closes the gaps that rounding would leave.
    for (const Geometry g : { Geometry { 50, 1, 0, 0, 1, 1, 49, 49 }, Geometry { 100, 2, 0, 1, 2, 3, 98, 99 },
             Geometry { 550, 6, 0, 5, 11, 16, 539, 544 }, Geometry { 600, 7, 0, 6, 12, 18, 588, 594 },
             Geometry { 768, 8, 0, 7, 15, 23, 752, 760 } }) {
        RecordingSurface s(2, g.height);
        DrawBackground(s.dc, 2, g.height);
        const auto& f = s.dc.fills;
        ASSERT_EQ(f.size(), 100u);
        for (const Fill& fill : f) {
            EXPECT_EQ(fill.x, 0);
            EXPECT_EQ(fill.cx, 2);
            EXPECT_EQ(fill.cy, g.bandHeight) << g.height;
        }
        EXPECT_EQ((std::vector<int> { f[0].y, f[1].y, f[2].y, f[3].y, f[98].y, f[99].y }),
            (std::vector<int> { g.y0, g.y1, g.y2, g.y3, g.y98, g.y99 }))
            << g.height;
        // No gap: every row shows a band, the top one the first and the bottom one the last.
        for (int y = 0; y < g.height; ++y)
            EXPECT_GE(GetRValue(s.At(0, y).value), 9);
        EXPECT_EQ(s.At(1, g.height - 1), Rgb(15, 161, 254));
        // At height 50 band 1 covers band 0 on this row, but the two have the same colour.
        EXPECT_EQ(s.At(1, 0), g.height >= 100 ? Rgb(9, 80, 168) : Rgb(9, 80, 168));
    }
}

TEST(DrawBackground, AtHeightFiftyRowKShowsBandTwoKPlusOne)
{
    RecordingSurface reference(1, 100), s(1, 50);
    DrawBackground(reference.dc, 1, 100);
    DrawBackground(s.dc, 1, 50);
    // Bands 2k and 2k + 1 both start at row k and the later one stays visible: row 3 receives
    // bands 6 and 7 and shows 7.
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(s.At(0, k), reference.At(0, 2 * k + 1)) << k;
}

TEST(DrawBackground, EmptySizes)
{
    RecordingSurface s(4, 4);
    s.dc.FillSolidRect(0, 0, 4, 4, RGB(1, 1, 1));
    // Width 0: the fills have no width.
    DrawBackground(s.dc, 0, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.At(x, y), Rgb(1, 1, 1));
    // Height 0: every fill is one row tall at y = 0, outside the empty picture.
    DrawBackground(s.dc, 4, 0);
    // One fill by the test itself, 100 for width 0 and 100 for height 0, so indices 101 to 200
    // belong to the last call.
    ASSERT_EQ(s.dc.fills.size(), 201u);
    for (int i = 101; i < 201; ++i) {
        EXPECT_EQ(s.dc.fills[i].y, 0);
        EXPECT_EQ(s.dc.fills[i].cy, 1);
    }
}

struct ViewWithDocument {
    CDapplixDoc doc;
    CDapplixView view;
    ViewWithDocument()
    {
        doc.OnNewDocument();
        doc.AddView(&view);
    }
    // Detaches the view while both members still exist; they are destroyed after this body, the
    // view first.
    ~ViewWithDocument() { doc.RemoveView(&view); }
};

TEST(DrawCaption, WritesTheCaptionWhiteAtTwoTwoAndLeavesTheSettings)
{
    ViewWithDocument v;
    RecordingSurface s(300, 50);
    CFont* font = s.dc.GetCurrentFont();
    DrawCaption(s.dc, v.doc, v.view.m_font, 300, 50);
    ASSERT_EQ(s.dc.texts.size(), 1u);
    EXPECT_EQ(s.dc.texts[0].x, 2);
    EXPECT_EQ(s.dc.texts[0].y, 2);
    EXPECT_EQ(s.dc.texts[0].text, u"请在任务菜单中选择演示");
    // Mode and colour stay changed while the font is put back. The grid and histogram tests start
    // from this state.
    EXPECT_EQ(s.dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(Rgb(s.dc.GetTextColor()), Rgb(255, 255, 255));
    EXPECT_EQ(s.dc.GetCurrentFont(), font);
    int white = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 300; ++x)
            white += s.At(x, y) == Rgb(255, 255, 255);
    // No tabulated band is white, so the white pixels come from the glyphs. The loose bound avoids
    // depending on their exact shapes.
    EXPECT_GT(white, 50);
}

TEST(DrawCaption, EmptySizesChangeNothing)
{
    ViewWithDocument v;
    for (const CSize size : { CSize { 0, 10 }, CSize { 10, 0 }, CSize { -1, 10 } }) {
        RecordingSurface s(10, 10);
        DrawCaption(s.dc, v.doc, v.view.m_font, size.cx, size.cy);
        EXPECT_TRUE(s.dc.texts.empty());
        // Opaque and black are a context's defaults, so the empty size must be noticed before any
        // setting is made.
        EXPECT_EQ(s.dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(Rgb(s.dc.GetTextColor()), Rgb(0, 0, 0));
    }
}

TEST(DrawCaption, EmptyCaptionStillSetsModeAndColour)
{
    ViewWithDocument v;
    DocumentContents(v.doc).caption.Empty();
    RecordingSurface s(10, 10);
    DrawCaption(s.dc, v.doc, v.view.m_font, 10, 10);
    EXPECT_EQ(s.dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(Rgb(s.dc.GetTextColor()), Rgb(255, 255, 255));
}

} // namespace
