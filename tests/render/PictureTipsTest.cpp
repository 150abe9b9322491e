/*
 * Checks which bar, circle or bin lies under a point of the picture, and the sentences shown for
 * it. The histogram and colouring fixtures write a document's contents directly, so counts and
 * statistics can be worked out by hand, while the seed and verdict tests go through the document's
 * own calls. A point that hits nothing gets the description of the whole picture, which is why the
 * tests compare PictureTipAt with PictureDescription there. A new document that has shown nothing
 * yields empty text for both.
 */
#include "render/PictureTips.h"
#include "engine/SweepSummary.h"
#include "tests/support/PrintCString.h"

#include "render/Painters.h"
#include "tests/support/DocumentContents.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drawn at 400 x 300: bar 0 at x 40 and 41, bar 1 at 41 and 42, each filled down to row 267.
CDapplixDoc& Histogram(CDapplixDoc& doc)
{
    doc.OnNewDocument();
    DocumentContents(doc).mode = MODE_DISTRIBUTION;
    for (int& count : DocumentContents(doc).data)
        count = 50;
    DocumentContents(doc).data[0] = 80;
    DocumentContents(doc).data[133] = 73;
    // Set by hand, since no demonstration has run to fill it; it has to match the largest count,
    // here the 80 of bucket 0.
    DocumentContents(doc).maxCount = 80;
    return doc;
}

// Fills a colouring whose cells repeat in threes: cells 0, 3, 6 and so on hold 1, the others 0.
// The total is the attempts over 10000 colourings, so 10203 means 1.0203 on average. It starts the
// document anew and returns it, so one document can be refilled inside an expression.
CDapplixDoc& Coloring(CDapplixDoc& doc, int total)
{
    doc.OnNewDocument();
    DocumentContents(doc).mode = MODE_COLORING;
    for (int i = 0; i < 100; ++i)
        DocumentContents(doc).data[i] = i % 3 == 0;
    DocumentContents(doc).data[CDapplixDoc::kTotalIndex] = total;
    DocumentContents(doc).data[CDapplixDoc::kFewestIndex] = 100;
    DocumentContents(doc).data[CDapplixDoc::kMostIndex] = 104;
    return doc;
}

// Paints the histogram on a recording surface, then asks the hit test about the painted pixels, so
// drawing and hit testing cannot drift apart unnoticed.
TEST(PictureTips, EveryPixelOfAPaintedBarNamesItsBucket)
{
    CDapplixDoc doc;
    Histogram(doc);
    RecordingSurface s(400, 300);
    DrawHistogram(s.dc, doc, 400, 300);
    // Stops the test here if the count is off, because the loop below indexes the fills by bucket
    // number.
    ASSERT_EQ(s.dc.fills.size(), 200u);
    // Where two bars touch, the later one is painted over the earlier.
    for (int i = 199; i >= 0; --i) {
        // A pixel counts for this bar only if it still has the bar's colour and lies left of the
        // next bar's first column. Column 41 is covered by bars 0 and 1 and so belongs to bar 1.
        // The last bar has no next one, and testing i == 199 first keeps the index inside the
        // list.
        const Fill& f = s.dc.fills[size_t(i)];
        for (int y = f.y; y < f.y + f.cy; ++y)
            for (int x = f.x; x < f.x + f.cx; ++x)
                if (s.At(x, y) == Rgb(f.color) && (i == 199 || x < s.dc.fills[size_t(i) + 1].x)) {
                    ASSERT_EQ(HistogramBarAt(doc, { x, y }, 400, 300), i) << x << "," << y;
                }
    }
    EXPECT_EQ(HistogramBarAt(doc, { 41, 200 }, 400, 300), 1);
    EXPECT_EQ(HistogramBarAt(doc, { 40, s.dc.fills[0].y - 1 }, 400, 300), -1); // above bar 0
    EXPECT_EQ(HistogramBarAt(doc, { 40, 268 }, 400, 300), -1);                 // between bar and axis
    EXPECT_EQ(HistogramBarAt(doc, { 39, 200 }, 400, 300), -1);
}

TEST(PictureTips, EveryCircleCentreNamesItsCellAndABoxCornerNone)
{
    CDapplixDoc doc;
    Coloring(doc, 10000);
    const GridLayout layout = GridLayoutOf(400, 300);
    for (int cell = 0; cell < 100; ++cell) {
        // Cells are numbered row by row, ten to a row, so cell 91 is row 9, column 1, counted from
        // 0. The box's corner lies outside the circle drawn in it.
        const CRect box = GridCircle(layout, cell / 10, cell % 10);
        const CPoint centre { (box.left + box.right) / 2, (box.top + box.bottom) / 2 };
        ASSERT_EQ(GridCircleAt(doc, centre, 400, 300), cell);
        ASSERT_EQ(GridCircleAt(doc, { box.left, box.top }, 400, 300), -1);
    }
    EXPECT_EQ(GridCircleAt(doc, { 92, 42 }, 400, 300), 0); // the worked example's first circle, 85,35-99,49
    // The circle's left column 85 belongs to it, but 99 is the box's exclusive right edge and does
    // not.
    EXPECT_EQ(GridCircleAt(doc, { 85, 42 }, 400, 300), 0);
    EXPECT_EQ(GridCircleAt(doc, { 99, 42 }, 400, 300), -1);
    // A point on a circle is no bar: the histogram's hit test answers -1 for a document in
    // colouring mode.
    EXPECT_EQ(HistogramBarAt(doc, { 92, 42 }, 400, 300), -1);
}

TEST(PictureTips, TipsSayWhatIsUnderThePoint)
{
    CDapplixDoc histogram;
    Histogram(histogram);
    const HistogramLayout layout = HistogramLayoutOf(histogram, 400, 300);
    const CRect bar = HistogramBar(layout, histogram, 133);
    // Bucket 133 covers 133/200 to 134/200 and is named 134, as the text counts from 1. The bottom
    // is exclusive, hence the - 1, and the left column is the bar's own because later bars cover
    // only its right.
    EXPECT_EQ(PictureTipAt(histogram, { bar.left, bar.bottom - 1 }, 400, 300),
        CString(u"第 134 组 [0.665, 0.670)：73 次（期望 50）"));
    EXPECT_EQ(PictureTipAt(histogram, { 1, 1 }, 400, 300).str(), PictureDescription(histogram).str());

    CDapplixDoc grid;
    Coloring(grid, 10000);
    // Circles stand 24 pixels apart, so x 308 is column 10 and y 258 is row 10. Cells 0 and 9
    // divide by three and are cyan; cells 1 and 91 do not and are red.
    EXPECT_EQ(PictureTipAt(grid, { 92, 42 }, 400, 300).str(), u"第 1 行，第 1 列：青色");
    EXPECT_EQ(PictureTipAt(grid, { 308, 42 }, 400, 300).str(), u"第 1 行，第 10 列：青色");
    EXPECT_EQ(PictureTipAt(grid, { 116, 42 }, 400, 300).str(), u"第 1 行，第 2 列：红色");
    EXPECT_EQ(PictureTipAt(grid, { 116, 258 }, 400, 300).str(), u"第 10 行，第 2 列：红色");
    EXPECT_EQ(PictureTipAt(grid, { 1, 1 }, 400, 300).str(), PictureDescription(grid).str());

    CDapplixDoc none;
    none.OnNewDocument();
    EXPECT_TRUE(PictureTipAt(none, { 200, 150 }, 400, 300).IsEmpty());
}

// Expected attempts 1/(1 - 2^-9)^10 = 1.019742, standard error 0.0014189.
TEST(PictureTips, TheDescriptionStatesTheStatisticsAndAVerdict)
{
    struct Case {
        int skew; // taken from each even bucket, given to each odd one
        const char16_t* sentence;
    };
    // 10000 draws of the 2^24 states of the period; the colourings draw 100 at each attempt.
    const std::u16string read = u"本次运行读取了10000个值，占生成器周期的0.06%。";
    // Each of the 200 buckets is off by the skew from an expected 50, so chi-square is 200 *
    // skew^2 / 50: a skew of 8 gives 256. Skews 5 and 8 fall on either side of the 5% level.
    const Case cases[] = {
        { 0, u"卡方 0.00，自由度 199，p 值 1：在 5% 水平上与均匀分布没有显著差异。" },
        { 5, u"卡方 100.00，自由度 199，p 值 1：在 5% 水平上与均匀分布没有显著差异。" },
        { 8, u"卡方 256.00，自由度 199，p 值 0.003964：在 5% 水平上与均匀分布有显著差异。" },
        { 10, u"卡方 400.00，自由度 199，p 值 1.293e-15：在 5% 水平上与均匀分布有显著差异。" },
    };
    for (const Case& c : cases) {
        CDapplixDoc doc;
        Histogram(doc);
        // Replaces all the fixture's counts, its two odd buckets included, and keeps the sum at
        // 10000, which the sentence about values read depends on.
        for (int i = 0; i < 200; ++i)
            DocumentContents(doc).data[i] = i % 2 ? 50 + c.skew : 50 - c.skew;
        EXPECT_EQ(PictureDescription(doc).str(), std::u16string(c.sentence) + read) << c.skew;
    }

    CDapplixDoc grid;
    // z is (1.0203 - 1.019742) / 0.0014189 = 0.39. At 100 values an attempt, 10203 attempts read
    // 1020300 values, 6.08% of 2^24.
    EXPECT_EQ(PictureDescription(Coloring(grid, 10203)).str(),
        u"平均尝试次数 1.0203，期望 1.0197（标准误 0.0014，z = 0.39），最少 100 次，最多 104 次。"
        u"本次运行读取了1020300个值，占生成器周期的6.08%。");
    EXPECT_EQ(PictureDescription(Coloring(grid, 10100)).str(),
        u"平均尝试次数 1.0100，期望 1.0197（标准误 0.0014，z = -6.87），最少 100 次，最多 104 次。"
        u"本次运行读取了1010000个值，占生成器周期的6.02%。");

    CDapplixDoc none;
    none.OnNewDocument();
    EXPECT_TRUE(PictureDescription(none).IsEmpty());
}

// The reading that seeded the picture closes its description, so that `--seed` can make it again;
// a verdict, made from many seeds, names none.
TEST(PictureTips, TheDescriptionNamesTheSeedThatMadeThePicture)
{
    CDapplixDoc doc;
    // A fixed clock makes the seed known in advance; the run below takes its seed from this
    // reading, as none has been chosen.
    doc.SetClock([] { return std::uint64_t { 1767400000 }; });
    doc.OnNewDocument();
    doc.OnTaskLasVegas();
    EXPECT_TRUE(PictureDescription(doc).str().ends_with(u"6.08%。种子：1767400000"))
        << testing::PrintToString(PictureDescription(doc));
    // The largest 64-bit value shows that the seed is printed unsigned and in full.
    doc.ChooseSeed(18446744073709551615u);
    doc.OnTaskRandomTest();
    EXPECT_TRUE(PictureDescription(doc).str().ends_with(u"0.06%。种子：18446744073709551615"))
        << testing::PrintToString(PictureDescription(doc));
    doc.ShowVerdict(SweepSummary(), 0, 9);
    // The colon is part of the search because a verdict's own sentence also begins with the word
    // for seeds, followed by their range.
    EXPECT_EQ(PictureDescription(doc).str().find(u"种子："), std::u16string::npos)
        << testing::PrintToString(PictureDescription(doc));
}

// At 800 x 600 the p-values' plot spans x 80 to 720 and y 90 to 264, 32 pixels a bin; the
// z-scores' plot y 366 to 540, 22.86 pixels a bin.
TEST(PictureTips, AVerdictsBinSaysItsRangeAndShare)
{
    SweepSummary summary;
    summary.AddChiSquare(0, 1);   // p 1: the last bin
    summary.AddChiSquare(199, 3); // p 0.487: the bin from 0.45
    // Gives z = (1.0199 - 1.019742) / 0.0014189 = 0.111, the only z-score in the summary, so its
    // standard deviation is 0.
    summary.AddLasVegas(10199, 1, 4, 4);
    CDapplixDoc doc;
    doc.OnNewDocument();
    doc.ShowVerdict(summary, 0, 3);
    const ZBins& bins = doc.VerdictLasVegas()->zBins;

    // Column 370 is (370 - 80) / 32 = 9.06, so bin 9, from 0.45. Three of the four seeds fall
    // there, hence 75%.
    EXPECT_EQ(PictureTipAt(doc, { 370, 260 }, 800, 600).str(), u"p值0.45至0.50：75.00%的种子（公平的生成器：5.00%）");
    // Empty bins have tips too, over the whole height of the plot.
    EXPECT_EQ(PictureTipAt(doc, { 80, 90 }, 800, 600).str(), u"p值0.00至0.05：0.00%的种子（公平的生成器：5.00%）");
    EXPECT_EQ(PictureTipAt(doc, { 719, 263 }, 800, 600).str(), u"p值0.95至1.00：25.00%的种子（公平的生成器：5.00%）");

    CString first, middle;
    // The first z bin is open to the left, so its text names only an upper edge. Edges and normal
    // shares come from the document's own bins: the test checks the wording and the bin chosen,
    // not those numbers.
    first.Format(u"z值低于%.2f：0.00%%的种子（标准正态分布：%.2f%%）", bins.edges[1], bins.normalShares[0] * 100);
    EXPECT_EQ(PictureTipAt(doc, { 81, 500 }, 800, 600), first);
    middle.Format(u"z值%.2f至%.2f：0.00%%的种子（标准正态分布：%.2f%%）", bins.edges[5], bins.edges[6],
        bins.normalShares[5] * 100);
    // Bin 5 starts at 194.29 and the integer division gives 194, so the 2 steps past the boundary
    // into the bin.
    EXPECT_EQ(PictureTipAt(doc, { 80 + 5 * 640 / 28 + 2, 400 }, 800, 600), middle);

    // Between the panels and beside the plots: the description.
    const CString description = PictureDescription(doc);
    EXPECT_EQ(PictureTipAt(doc, { 400, 300 }, 800, 600), description);
    EXPECT_EQ(PictureTipAt(doc, { 40, 200 }, 800, 600), description);
    CString ks;
    // Formatted from the document's own value, so the sentence around the distance is checked
    // here, not the distance itself.
    ks.Format(u"%.4f", doc.VerdictDistribution()->ksStatistic);
    EXPECT_EQ(description.str(),
        u"种子0至3的整体检验结果：p值低于0.01的种子占0.00%，低于0.05的占0.00%（公平：1%和5%），"
        u"Kolmogorov-Smirnov距离"
            + ks.str() + u"；z值的均值0.111，标准差0.000（标准正态：0和1），|z|>1.96的占0.00%。");
}

} // namespace
