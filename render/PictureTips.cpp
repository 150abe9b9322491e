/*
 * Puts into words one point of the picture or the picture as a whole. PictureTipAt takes the row
 * of the document's mode and calls its tip function, which finds the part under the point from the
 * layout the painters draw with, then formats that part's numbers. An empty tip falls back to
 * PictureDescription. Nothing is kept between calls, so the size and logPixelsY must be those the
 * picture was drawn with, or the tip names the wrong part.
 */
#include "render/PictureTips.h"

#include "engine/Statistics.h"
#include "render/Painters.h"
#include "render/Pictures.h"
#include "render/VerdictPainter.h"

#include <algorithm>

namespace {

bool Inside(CRect rect, CPoint point)
{
    // HistogramBar puts an empty bucket's bottom one above its top, so the edges are sorted first:
    // with top 90 and bottom 89 the bar still answers on row 89.
    return point.x >= std::min(rect.left, rect.right) && point.x < std::max(rect.left, rect.right)
        && point.y >= std::min(rect.top, rect.bottom) && point.y < std::max(rect.top, rect.bottom);
}

// Inside the ellipse that fills box: the pixel's centre lies within it.
bool InsideEllipse(CRect box, CPoint point)
{
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    // GridCircle takes 5 pixels off each side, so a cell of 10 pixels or less leaves no width;
    // returning here also keeps a zero radius out of the divisions below.
    if (rx <= 0 || ry <= 0)
        return false;
    // Half a pixel reaches the pixel's centre: in a box from 0 to 10, points 0 and 9 give -0.9 and
    // 0.9, so both sides match.
    const double dx = (point.x + 0.5 - (box.left + rx)) / rx;
    const double dy = (point.y + 0.5 - (box.top + ry)) / ry;
    return dx * dx + dy * dy <= 1;
}

CString HistogramTip(const CDapplixDoc& doc, int bucket)
{
    const double expected = DistributionStatisticsOf(doc.BucketCounts()).expectedPerBucket;
    CString tip;
    tip.Format(u"第 %d 组 [%.3f, %.3f)：%d 次（期望 %g）", bucket + 1, double(bucket) / kBuckets,
        double(bucket + 1) / kBuckets, doc.BucketCount(bucket), expected);
    return tip;
}

CString GridTip(const CDapplixDoc& doc, int cell)
{
    // Cells are numbered row by row from zero, the text from one: cell 37 reads as row 4, column
    // 8.
    const int row = cell / kGridSide;
    const int column = cell % kGridSide;
    CString tip;
    tip.Format(u"第 %d 行，第 %d 列：%s", row + 1, column + 1, doc.Cell(row, column) != 0 ? u"青色" : u"红色");
    return tip;
}

CString Percent(double share)
{
    CString text;
    text.Format(u"%.2f", share * 100);
    return text + u"%";
}

CString PValueBinTip(const DistributionSummary& s, int bin)
{
    CString range;
    range.Format(u"p值%.2f至%.2f：", double(bin) / kPValueBins, double(bin + 1) / kPValueBins);
    return range + Percent(s.pValueShares[static_cast<size_t>(bin)]) + u"的种子（公平的生成器："
        + Percent(1.0 / kPValueBins) + u"）";
}

// The end bins also hold what lies beyond them.
CString ZBinTip(const LasVegasSummary& s, int bin)
{
    const ZBins& bins = s.zBins;
    const auto i = static_cast<size_t>(bin);
    CString range;
    // Inner bin i runs from edges[i] to edges[i + 1]; an end bin names just its inner edge,
    // edges[1] for the first and edges[i] for the last.
    if (bin == 0)
        range.Format(u"z值低于%.2f：", bins.edges[1]);
    else if (bin == kZBins - 1)
        range.Format(u"z值高于%.2f：", bins.edges[i]);
    else
        range.Format(u"z值%.2f至%.2f：", bins.edges[i], bins.edges[i + 1]);
    return range + Percent(bins.shares[i]) + u"的种子（标准正态分布：" + Percent(bins.normalShares[i]) + u"）";
}

// How much of the generator's period a run's draws read, so that a reader sees how far the run is
// from the period, where the generator's lattice shows.
CString PeriodRead(double draws)
{
    CString share;
    share.Format(u"本次运行读取了%.0f个值，占生成器周期的%.2f%%。", draws, 100 * PeriodShare(draws));
    return share;
}

} // namespace

// The last bar drawn is on top where two touch.
int HistogramBarAt(const CDapplixDoc& doc, CPoint point, int width, int height)
{
    if (doc.Mode() != MODE_DISTRIBUTION || width <= 0 || height <= 0)
        return -1;
    const HistogramLayout layout = HistogramLayoutOf(doc, width, height);
    // At width 1000 the step is 4 and a bar is 5 wide: bar 0 covers columns 100 to 104 and bar 1
    // starts at 104, so searching backwards gives column 104 to bar 1.
    for (int i = kBuckets - 1; i >= 0; --i)
        if (Inside(HistogramBar(layout, doc, i), point))
            return i;
    return -1;
}

int GridCircleAt(const CDapplixDoc& doc, CPoint point, int width, int height)
{
    if (doc.Mode() != MODE_COLORING || width <= 0 || height <= 0)
        return -1;
    const GridLayout layout = GridLayoutOf(width, height);
    // The 5 pixels taken off each side keep circles apart, so at most one covers the point and the
    // search order does not matter.
    for (int cell = 0; cell < kGridCells; ++cell)
        if (InsideEllipse(GridCircle(layout, cell / kGridSide, cell % kGridSide), point))
            return cell;
    return -1;
}

CString VerdictDescription(const CDapplixDoc& doc)
{
    CString sentence = doc.Caption();
    if (const std::optional<DistributionSummary>& s = doc.VerdictDistribution()) {
        CString ks;
        ks.Format(u"，Kolmogorov-Smirnov距离%.4f", s->ksStatistic);
        sentence += CString(u"p值低于0.01的种子占") + Percent(s->shareBelow1Percent) + u"，低于0.05的占"
            + Percent(s->shareBelow5Percent) + u"（公平：1%和5%）" + ks;
    }
    // Either summary may be absent, so the semicolon is added just when the p-value part was
    // written before this one.
    if (const std::optional<LasVegasSummary>& s = doc.VerdictLasVegas()) {
        CString z;
        z.Format(u"z值的均值%.3f，标准差%.3f（标准正态：0和1），|z|>1.96的占", s->meanZ, s->standardDeviationZ);
        sentence += CString(doc.VerdictDistribution() ? u"；" : u"") + z + Percent(s->shareAbsZOver196);
    }
    return sentence + u"。";
}

CString HistogramTipAt(const CDapplixDoc& doc, CPoint point, int width, int height, int)
{
    const int bucket = HistogramBarAt(doc, point, width, height);
    return bucket >= 0 ? HistogramTip(doc, bucket) : CString();
}

CString DistributionDescription(const CDapplixDoc& doc)
{
    const DistributionStatistics s = DistributionStatisticsOf(doc.BucketCounts());
    CString sentence;
    sentence.Format(u"卡方 %.2f，自由度 %d，p 值 %.4g：%s", s.chiSquare, s.degreesOfFreedom, s.pValue,
        s.pValue < 0.05 ? u"在 5% 水平上与均匀分布有显著差异。" : u"在 5% 水平上与均匀分布没有显著差异。");
    return sentence + PeriodRead(kDistributionDraws);
}

CString GridTipAt(const CDapplixDoc& doc, CPoint point, int width, int height, int)
{
    const int cell = GridCircleAt(doc, point, width, height);
    return cell >= 0 ? GridTip(doc, cell) : CString();
}

CString ColouringDescription(const CDapplixDoc& doc)
{
    const LasVegasOutcome colouring = doc.Colouring();
    const LasVegasStatistics s = LasVegasStatisticsOf(colouring.total);
    CString sentence;
    sentence.Format(u"平均尝试次数 %.4f，期望 %.4f（标准误 %.4f，z = %.2f），最少 %d 次，最多 %d 次。",
        s.averageAttempts, s.expectedAttempts, s.standardError, s.z, colouring.fewest, colouring.most);
    return sentence + PeriodRead(ColouringDraws(colouring));
}

CString VerdictTipAt(const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY)
{
    const auto [panel, bin] = VerdictBinAt(doc, point, width, height, logPixelsY);
    if (bin < 0)
        return {};
    // VerdictPanelsOf puts the distribution's panel first when there is one, so panel 0 holds
    // z-scores if only the colouring ran. A bin was found, so the summary dereferenced below has a
    // value.
    const bool pValues = panel == 0 && doc.VerdictDistribution();
    return pValues ? PValueBinTip(*doc.VerdictDistribution(), bin) : ZBinTip(*doc.VerdictLasVegas(), bin);
}

CString PictureDescription(const CDapplixDoc& doc)
{
    const Picture* picture = PictureOf(doc.Mode());
    CString sentence = picture ? picture->description(doc) : CString();
    // The seed is added even when the mode has no row and the sentence is still empty.
    if (const std::optional<std::uint64_t>& seed = doc.PictureSeed()) {
        CString made;
        made.Format(u"种子：%llu", static_cast<unsigned long long>(*seed));
        sentence += made;
    }
    return sentence;
}

CString PictureTipAt(const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY)
{
    const Picture* picture = PictureOf(doc.Mode());
    if (!picture)
        return {};
    // A row may have a null tipAt, which must not be called; it then gives the description at
    // every point.
    const CString tip = picture->tipAt ? picture->tipAt(doc, point, width, height, logPixelsY) : CString();
    return tip.IsEmpty() ? PictureDescription(doc) : tip;
}
