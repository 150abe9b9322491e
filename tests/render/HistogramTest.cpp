/*
 * Checks the 200 bars, the dash-dot axis and the percentage labels that DrawHistogram paints.
 * Distribution fills a document with chosen counts, PrepareLikeTheCaption prepares the surface,
 * and the tests compare the recorded calls with worked numbers and the pixels with a second
 * surface holding only the gradient. The remaining tests cover sizes of zero, one and below, and
 * the pen's lifetime, including a failed creation.
 */
#include "engine/CDapplixDoc.h"
#include "render/Painters.h"
#include "tests/support/DocumentContents.h"
#include "tests/support/HandleQuota.h"
#include "tests/support/PrintGeometry.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

// The largest count is passed separately and not worked out from the pairs. It is what the bars
// are scaled by, so it has to match the highest count listed.
void Distribution(CDapplixDoc& doc, int maxCount, std::initializer_list<std::pair<int, int>> counts)
{
    doc.OnNewDocument();
    DocumentContents(doc).mode = MODE_DISTRIBUTION;
    DocumentContents(doc).maxCount = maxCount;
    for (const auto& [bucket, count] : counts)
        DocumentContents(doc).data[bucket] = count;
}

// The surface as DrawCaption leaves it.
void PrepareLikeTheCaption(RecordingSurface& s, int width, int height)
{
    DrawBackground(s.dc, width, height);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetTextColor(RGB(255, 255, 255));
    // Drops the gradient's 100 fills, so that fills[i] is the bar of bucket i.
    s.dc.fills.clear();
}

TEST(DrawHistogram, WorkedExample400x300)
{
    CDapplixDoc doc;
    Distribution(doc, 80, { { 0, 50 }, { 10, 80 }, { 199, 0 } });
    RecordingSurface s(400, 300);
    PrepareLikeTheCaption(s, 400, 300);
    // Holds the gradient alone, to show which pixels the histogram left untouched.
    RecordingSurface background(400, 300);
    DrawBackground(background.dc, 400, 300);
    DrawHistogram(s.dc, doc, 400, 300);

    ASSERT_EQ(s.dc.moves.size(), 1u);
    // The axis lies at nine tenths of the height, 270, and crosses the full width, not just the
    // plot.
    EXPECT_EQ(s.dc.moves[0], (CPoint { 0, 270 }));
    ASSERT_EQ(s.dc.lines.size(), 1u);
    EXPECT_EQ(s.dc.lines[0], (CPoint { 400, 270 }));
    EXPECT_EQ(s.dc.GetCurrentPosition(), (CPoint { 400, 270 }));

    ASSERT_EQ(s.dc.fills.size(), 200u);
    // The highest bar spans 240 rows, from 30 to the axis. Count 50 of 80 gives 150 of them, so
    // the top is 270 - 150 = 120, and the green part is 255 * 50 / 80 = 159. Bars start at 40 and
    // are 320 / 200 = 1.6 pixels apart, so bucket 10 is at 56 and neighbours may overlap in their
    // width of 2.
    ExpectFill(s.dc.fills[0], 40, 120, 2, 148, RGB(234, 159, 0));
    ExpectFill(s.dc.fills[10], 56, 30, 2, 238, RGB(234, 255, 0));
    ExpectFill(s.dc.fills[199], 358, 270, 2, -1, RGB(234, 0, 0));
    EXPECT_EQ(Rgb(s.dc.GetBkColor()), Rgb(234, 0, 0));

    ASSERT_EQ(s.dc.texts.size(), 21u);
    // One label for each ten buckets, 16 pixels apart, rising by 5 from 0 to 95. The closing 100
    // stands at the plot's right end, 360, where no bar starts.
    const int labelX[]
        = { 40, 56, 72, 88, 104, 120, 136, 152, 168, 184, 200, 216, 232, 248, 264, 280, 296, 312, 328, 344 };
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(s.dc.texts[k].x, labelX[k]);
        EXPECT_EQ(s.dc.texts[k].y, 272);
        const std::string label = std::to_string(5 * k);
        EXPECT_EQ(s.dc.texts[k].text, std::u16string(label.begin(), label.end()));
    }
    EXPECT_EQ(s.dc.texts[20].x, 360);
    EXPECT_EQ(s.dc.texts[20].y, 272);
    EXPECT_EQ(s.dc.texts[20].text, u"100");

    // Pixels: bar 0 covers rows 120 to 267; rows 268 and 269 stay free above the axis.
    for (int y = 120; y < 268; ++y)
        for (int x = 40; x < 42; ++x)
            ASSERT_EQ(s.At(x, y), Rgb(234, 159, 0)) << x << "," << y;
    // The rows just above and below bar 0 must still match the gradient, which fixes both of its
    // ends.
    EXPECT_EQ(s.At(40, 119), background.At(40, 119));
    EXPECT_EQ(s.At(40, 268), background.At(40, 268));
    EXPECT_EQ(s.At(40, 269), background.At(40, 269));
    EXPECT_EQ(s.At(56, 30), Rgb(234, 255, 0));
    EXPECT_EQ(s.At(56, 29), background.At(56, 29));
    // The empty bucket's fill of height -1 covers the row above the axis.
    EXPECT_EQ(s.At(358, 269), Rgb(234, 0, 0));
    EXPECT_EQ(s.At(359, 269), Rgb(234, 0, 0));
    // The dash-dot axis: white dashes, the gradient in the gaps.
    for (int x = 0; x < 400; ++x) {
        // The pattern repeats after 24 pixels: 9 on, 6 off, 3 on, 6 off. The gaps show the
        // gradient because the mode is transparent; in opaque mode GDI would fill them with the
        // background colour.
        const int p = x % 24;
        const bool on = p < 9 || (p >= 15 && p < 18);
        ASSERT_EQ(s.At(x, 270), on ? Rgb(255, 255, 255) : background.At(x, 270)) << x;
    }
}

TEST(DrawHistogram, WorkedExample660x420)
{
    CDapplixDoc doc;
    Distribution(doc, 73, { { 0, 41 }, { 10, 73 }, { 100, 1 } });
    RecordingSurface s(660, 420);
    PrepareLikeTheCaption(s, 660, 420);
    DrawHistogram(s.dc, doc, 660, 420);
    EXPECT_EQ(s.dc.moves[0], (CPoint { 0, 378 }));
    // The same rules with fractions: the axis is at 378 and the plot 336 high, so 41 of 73 gives
    // 188.7 rows and a top of 189. Bars are 2.64 apart, which puts bucket 10 at 66 + 26.4, cut to
    // 92.
    ExpectFill(s.dc.fills[0], 66, 189, 3, 187, RGB(234, 143, 0));
    ExpectFill(s.dc.fills[10], 92, 42, 3, 334, RGB(234, 255, 0));
    ExpectFill(s.dc.fills[100], 330, 373, 3, 3, RGB(234, 3, 0));
    EXPECT_EQ(s.dc.texts[0].y, 380);
    EXPECT_EQ(s.dc.texts[20].x, 594);
    EXPECT_EQ(s.dc.texts[20].y, 380);
    for (int y = 373; y < 376; ++y)
        for (int x = 330; x < 333; ++x)
            EXPECT_EQ(s.At(x, y), Rgb(234, 3, 0));
}

TEST(DrawHistogram, NoHeightDrawsNothingAndKeepsThePen)
{
    CDapplixDoc doc;
    Distribution(doc, 80, { { 0, 50 } });
    for (const int height : { 0, -5 }) {
        RecordingSurface s(10, 10);
        // Neither height may lead to a pen being selected or left behind, so both the selected pen
        // and the handle count are compared.
        CPen* pen = s.dc.GetCurrentPen();
        const int handles = GdiGetHandleCount();
        DrawHistogram(s.dc, doc, 10, height);
        EXPECT_TRUE(s.dc.fills.empty());
        EXPECT_TRUE(s.dc.texts.empty());
        EXPECT_TRUE(s.dc.moves.empty());
        EXPECT_EQ(s.dc.GetCurrentPen(), pen);
        EXPECT_EQ(GdiGetHandleCount(), handles);
    }
}

TEST(DrawHistogram, WidthOnePutsEverythingAtColumnZero)
{
    CDapplixDoc doc;
    // Bucket 199 has the highest count, so its bar starts at row 30, while that of bucket 0 starts
    // at row 120.
    Distribution(doc, 80, { { 0, 50 }, { 199, 80 } });
    RecordingSurface s(1, 300);
    PrepareLikeTheCaption(s, 1, 300);
    DrawHistogram(s.dc, doc, 1, 300);
    // Bar positions and labels all lie below 1 and are cut to 0. The bars keep a width of 1, so
    // they stay visible even when their spacing is far less than a pixel.
    for (const Fill& f : s.dc.fills) {
        EXPECT_EQ(f.x, 0);
        EXPECT_EQ(f.cx, 1);
    }
    for (const Text& t : s.dc.texts)
        EXPECT_EQ(t.x, 0);
    EXPECT_EQ(s.At(0, 100), Rgb(234, 255, 0)); // the last bar covers the earlier ones
}

TEST(DrawHistogram, HeightOnePutsTheAxisOnRowZero)
{
    CDapplixDoc doc;
    Distribution(doc, 80, { { 0, 50 } });
    RecordingSurface s(400, 1);
    PrepareLikeTheCaption(s, 400, 1);
    DrawHistogram(s.dc, doc, 400, 1);
    EXPECT_EQ(s.dc.moves[0], (CPoint { 0, 0 }));
    // The labels keep their distance of 2 from the axis and so fall outside the one-row picture.
    for (const Text& t : s.dc.texts)
        EXPECT_EQ(t.y, 2);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(s.dc.fills[i].y, 0);
        // Bucket 0 is scaled to half a pixel and ends up with height 0, while the empty buckets
        // have -1, as in the larger pictures.
        EXPECT_EQ(s.dc.fills[i].cy, i == 0 ? 0 : -1);
    }
}

TEST(DrawHistogram, RestoresThePenAndDeletesItsOwn)
{
    CDapplixDoc doc;
    Distribution(doc, 80, { { 0, 50 } });
    RecordingSurface s(400, 300);
    CPen* pen = s.dc.GetCurrentPen();
    CFont* font = s.dc.GetCurrentFont();
    const int handles = GdiGetHandleCount();
    DrawHistogram(s.dc, doc, 400, 300);
    EXPECT_EQ(s.dc.GetCurrentPen(), pen);
    EXPECT_EQ(s.dc.GetCurrentFont(), font);
    EXPECT_EQ(GdiGetHandleCount(), handles);
}

TEST(DrawHistogram, PenCreationFailureLeavesBeforeDrawing)
{
    CDapplixDoc doc;
    Distribution(doc, 80, { { 0, 50 } });
    RecordingSurface s(400, 300);
    CPen* pen = s.dc.GetCurrentPen();
    const int handles = GdiGetHandleCount();
    {
        // A quota equal to the current count makes the first creation fail. The pen must therefore
        // be made before the first bar or line is drawn, or the picture would be left half
        // painted.
        const HandleQuota noMore(handles);
        EXPECT_THROW(DrawHistogram(s.dc, doc, 400, 300), CResourceException);
    }
    EXPECT_TRUE(s.dc.fills.empty());
    EXPECT_TRUE(s.dc.moves.empty());
    EXPECT_EQ(s.dc.GetCurrentPen(), pen);
    EXPECT_EQ(GdiGetHandleCount(), handles);
}

} // namespace
