/*
 * Checks the drawing of the 10 by 10 colouring: circles, the frames around groups of them and the
 * line of statistics below. A Coloring supplies the document and font, PrepareLikeTheCaption puts
 * the surface in the state the grid expects, and the recorded boxes, brushes, texts and pixels are
 * then compared with worked numbers. Other tests compare the selected objects and the process's
 * GDI handle count before and after, also when creating an object fails.
 */
#include "engine/CDapplixDoc.h"
#include "render/CDapplixView.h"
#include "render/Painters.h"
#include "tests/support/DocumentContents.h"
#include "tests/support/HandleQuota.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kOne = RGB(32, 239, 244);
const COLORREF kZero = RGB(238, 79, 38);

// A document in colouring mode with its view attached. The default total of 10219 over 10000 runs
// gives the average 1.0219.
struct Coloring {
    CDapplixDoc doc;
    CDapplixView view;
    Coloring(int total = 10219, int fewest = 1, int most = 3)
    {
        doc.OnNewDocument();
        DocumentContents(doc).mode = MODE_COLORING;
        // Cell (r, col) is i = 10 * r + col and is set when r and col leave the same remainder by
        // 3: i = 14 gives (98 + 1) % 3 = 0, set, and i = 13 gives 92 % 3 = 2, not set.
        for (int i = 0; i < 100; ++i)
            DocumentContents(doc).data[i] = (i * 7 + i / 10) % 3 == 0;
        // The statistics share the data array with the cells and are found by their index
        // constants.
        DocumentContents(doc).data[CDapplixDoc::kTotalIndex] = total;
        DocumentContents(doc).data[CDapplixDoc::kFewestIndex] = fewest;
        DocumentContents(doc).data[CDapplixDoc::kMostIndex] = most;
        doc.AddView(&view);
    }
    ~Coloring() { doc.RemoveView(&view); }
};

// Writes no caption text, so texts[0] is the grid's own statistics line.
void PrepareLikeTheCaption(RecordingSurface& s, int width, int height)
{
    DrawBackground(s.dc, width, height);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetTextColor(RGB(255, 255, 255));
}

TEST(DrawColoringGrid, WorkedExample400x300)
{
    Coloring c;
    RecordingSurface s(400, 300);
    PrepareLikeTheCaption(s, 400, 300);
    DrawColoringGrid(s.dc, c.doc, c.view.m_font, 400, 300);
    ASSERT_EQ(s.dc.ellipses.size(), 100u);
    // The grid is 240 pixels square, 0.8 of the height, and centred, so it starts at 80, 30 with
    // cells of 24. Circles are inset by 5 on each side: 80 + 5 = 85 to 104 - 5 = 99.
    EXPECT_EQ(s.dc.ellipses[0], (Box { 85, 35, 99, 49 }));
    EXPECT_EQ(s.dc.ellipses[9], (Box { 301, 35, 315, 49 }));
    EXPECT_EQ(s.dc.ellipses[99], (Box { 301, 251, 315, 265 }));
    // Each frame surrounds 2 rows of 5 circles, 3 pixels outside them: the first five end at 195,
    // the frame at 198. Two frames across and five down make ten.
    ASSERT_EQ(s.dc.roundRects.size(), 10u);
    EXPECT_EQ(s.dc.roundRects[0], (Box { 82, 32, 198, 76 }));
    EXPECT_EQ(s.dc.roundRects[1], (Box { 202, 32, 318, 76 }));
    EXPECT_EQ(s.dc.roundRects[9], (Box { 202, 224, 318, 268 }));
    ASSERT_EQ(s.dc.texts.size(), 1u);
    EXPECT_EQ(s.dc.texts[0].x, 2);
    // Two rows below nine tenths of the height: 270 + 2.
    EXPECT_EQ(s.dc.texts[0].y, 272);
    EXPECT_EQ(s.dc.texts[0].text, u"10000次着色中，平均尝试次数1.021900,最短次数1,最长次数3");
    // Circle colours at their centres, frames white, the inside of a frame untouched.
    for (int r = 0; r < 10; ++r)
        for (int col = 0; col < 10; ++col) {
            const Box& b = s.dc.ellipses[10 * r + col];
            EXPECT_EQ(s.At((b.left + b.right) / 2, (b.top + b.bottom) / 2), Rgb(c.doc.Cell(r, col) ? kOne : kZero));
        }
    EXPECT_EQ(s.At(140, 32), Rgb(255, 255, 255));
    EXPECT_EQ(s.At(82, 50), Rgb(255, 255, 255));
    // The right edge of a box is exclusive, so the frame ending at 198 has its last column at 197.
    // Columns 198 and 199 lie between two frames and show the same gradient row.
    EXPECT_EQ(s.At(197, 50), Rgb(255, 255, 255));
    EXPECT_EQ(s.At(198, 50), s.At(199, 50));
}

TEST(DrawColoringGrid, WorkedExample660x420)
{
    Coloring c;
    RecordingSurface s(660, 420);
    PrepareLikeTheCaption(s, 660, 420);
    DrawColoringGrid(s.dc, c.doc, c.view.m_font, 660, 420);
    // The cell size is fractional here, 33.6, and edges are cut to whole pixels, so widths vary by
    // one: circle 4 is 23 wide, circle 5 is 24.
    EXPECT_EQ(s.dc.ellipses[0], (Box { 167, 47, 190, 70 }));
    EXPECT_EQ(s.dc.ellipses[4], (Box { 301, 47, 324, 70 }));
    EXPECT_EQ(s.dc.ellipses[5], (Box { 334, 47, 358, 70 }));
    EXPECT_EQ(s.dc.roundRects[0], (Box { 164, 44, 327, 107 }));
    EXPECT_EQ(s.dc.roundRects[1], (Box { 331, 44, 495, 107 }));
    EXPECT_EQ(s.dc.texts[0].x, 2);
    EXPECT_EQ(s.dc.texts[0].y, 380);
}

TEST(DrawColoringGrid, SmallPictureGivesSwappedBoxes)
{
    Coloring c;
    RecordingSurface s(100, 100);
    PrepareLikeTheCaption(s, 100, 100);
    DrawColoringGrid(s.dc, c.doc, c.view.m_font, 100, 100);
    // The cells are 8 pixels wide, less than the two insets of 5, so the left edge 10 + 5 = 15
    // passes the right edge 18 - 5 = 13. The box is handed on as it is, without clamping.
    EXPECT_EQ(s.dc.ellipses[0], (Box { 15, 15, 13, 13 }));
}

TEST(DrawColoringGrid, AnyNonZeroCellIsDrawnLikeAOne)
{
    Coloring c;
    for (int i = 0; i < 100; ++i)
        DocumentContents(c.doc).data[i] = 0;
    DocumentContents(c.doc).data[1] = 1;
    DocumentContents(c.doc).data[2] = 2;
    DocumentContents(c.doc).data[3] = -1;
    RecordingSurface s(400, 300);
    PrepareLikeTheCaption(s, 400, 300);
    DrawColoringGrid(s.dc, c.doc, c.view.m_font, 400, 300);
    // Comparing the recorded brushes shows which one was chosen for each circle, independently of
    // the pixels checked below.
    EXPECT_NE(s.dc.ellipseBrushes[0], s.dc.ellipseBrushes[1]);
    EXPECT_EQ(s.dc.ellipseBrushes[1], s.dc.ellipseBrushes[2]);
    EXPECT_EQ(s.dc.ellipseBrushes[1], s.dc.ellipseBrushes[3]);
    for (int i = 0; i < 100; ++i) {
        const Box& b = s.dc.ellipses[i];
        EXPECT_EQ(s.At((b.left + b.right) / 2, (b.top + b.bottom) / 2), Rgb(i >= 1 && i <= 3 ? kOne : kZero)) << i;
    }
}

TEST(DrawColoringGrid, AverageHasSixDecimals)
{
    Coloring c(15000, 1, 2);
    RecordingSurface s(400, 300);
    PrepareLikeTheCaption(s, 400, 300);
    DrawColoringGrid(s.dc, c.doc, c.view.m_font, 400, 300);
    EXPECT_EQ(s.dc.texts[0].text, u"10000次着色中，平均尝试次数1.500000,最短次数1,最长次数2");
}

TEST(DrawColoringGrid, EmptySizesDrawNothing)
{
    Coloring c;
    for (const CSize size : { CSize { 0, 10 }, CSize { 10, 0 }, CSize { -3, -3 } }) {
        RecordingSurface s(10, 10);
        CPen* pen = s.dc.GetCurrentPen();
        CBrush* brush = s.dc.GetCurrentBrush();
        CFont* font = s.dc.GetCurrentFont();
        // Counted after the surface exists, so that its own objects are part of the starting
        // number.
        const int handles = GdiGetHandleCount();
        DrawColoringGrid(s.dc, c.doc, c.view.m_font, size.cx, size.cy);
        EXPECT_TRUE(s.dc.ellipses.empty());
        EXPECT_TRUE(s.dc.texts.empty());
        EXPECT_EQ(s.dc.GetCurrentPen(), pen);
        EXPECT_EQ(s.dc.GetCurrentBrush(), brush);
        EXPECT_EQ(s.dc.GetCurrentFont(), font);
        EXPECT_EQ(GdiGetHandleCount(), handles);
    }
}

// GDI does not delete a pen or brush properly while it is selected, so the old objects have to be
// selected back before the painter's own are deleted. The handle count reveals one left over.
TEST(DrawColoringGrid, RestoresPenBrushAndFontAndDeletesItsObjects)
{
    Coloring c;
    RecordingSurface s(400, 300);
    PrepareLikeTheCaption(s, 400, 300);
    CPen* pen = s.dc.GetCurrentPen();
    CBrush* brush = s.dc.GetCurrentBrush();
    CFont* font = s.dc.GetCurrentFont();
    const int handles = GdiGetHandleCount();
    DrawColoringGrid(s.dc, c.doc, c.view.m_font, 400, 300);
    EXPECT_EQ(s.dc.GetCurrentPen(), pen);
    EXPECT_EQ(s.dc.GetCurrentBrush(), brush);
    EXPECT_EQ(s.dc.GetCurrentFont(), font);
    EXPECT_EQ(GdiGetHandleCount(), handles);
    EXPECT_EQ(s.dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(Rgb(s.dc.GetTextColor()), Rgb(255, 255, 255));
}

TEST(DrawColoringGrid, CreationFailureDeletesWhatWasMadeAndDrawsNothing)
{
    Coloring c;
    // Allows 0, 1, 2 and then 3 new handles, so each round fails at a later creation. What was
    // already made must be released on every one of these paths.
    for (int made = 0; made < 4; ++made) {
        RecordingSurface s(400, 300);
        CPen* pen = s.dc.GetCurrentPen();
        CBrush* brush = s.dc.GetCurrentBrush();
        const int handles = GdiGetHandleCount();
        {
            // The inner block limits the quota to the failing call; the checks afterwards run
            // without it.
            const HandleQuota limit(handles + made);
            EXPECT_THROW(DrawColoringGrid(s.dc, c.doc, c.view.m_font, 400, 300), CResourceException);
        }
        EXPECT_EQ(GdiGetHandleCount(), handles);
        EXPECT_TRUE(s.dc.ellipses.empty());
        EXPECT_EQ(s.dc.GetCurrentPen(), pen);
        EXPECT_EQ(s.dc.GetCurrentBrush(), brush);
    }
}

} // namespace
