#include "render/PictureTips.h"

#include "engine/Statistics.h"
#include "render/Painters.h"

#include <algorithm>

namespace {

bool Inside(CRect rect, CPoint point)
{
    return point.x >= std::min(rect.left, rect.right) && point.x < std::max(rect.left, rect.right)
        && point.y >= std::min(rect.top, rect.bottom) && point.y < std::max(rect.top, rect.bottom);
}

// Inside the ellipse that fills box: the pixel's centre lies within it.
bool InsideEllipse(CRect box, CPoint point)
{
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    if (rx <= 0 || ry <= 0)
        return false;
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
    const int row = cell / kGridSide;
    const int column = cell % kGridSide;
    CString tip;
    tip.Format(u"第 %d 行，第 %d 列：%s", row + 1, column + 1, doc.Cell(row, column) != 0 ? u"青色" : u"红色");
    return tip;
}

} // namespace

// The last bar drawn is on top where two touch.
int HistogramBarAt(const CDapplixDoc& doc, CPoint point, int width, int height)
{
    if (doc.Mode() != MODE_DISTRIBUTION || width <= 0 || height <= 0)
        return -1;
    const HistogramLayout layout = HistogramLayoutOf(doc, width, height);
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
    for (int cell = 0; cell < kGridCells; ++cell)
        if (InsideEllipse(GridCircle(layout, cell / kGridSide, cell % kGridSide), point))
            return cell;
    return -1;
}

CString PictureDescription(const CDapplixDoc& doc)
{
    CString sentence;
    if (doc.Mode() == MODE_DISTRIBUTION) {
        const DistributionStatistics s = DistributionStatisticsOf(doc.BucketCounts());
        sentence.Format(u"卡方 %.2f，自由度 %d，p 值 %.4g：%s", s.chiSquare, s.degreesOfFreedom, s.pValue,
            s.pValue < 0.05 ? u"在 5% 水平上与均匀分布有显著差异。" : u"在 5% 水平上与均匀分布没有显著差异。");
    } else if (doc.Mode() == MODE_COLORING) {
        const LasVegasStatistics s = LasVegasStatisticsOf(doc.Colouring().total);
        sentence.Format(u"平均尝试次数 %.4f，期望 %.4f（标准误 %.4f，z = %.2f）。", s.averageAttempts,
            s.expectedAttempts, s.standardError, s.z);
    }
    return sentence;
}

CString PictureTipAt(const CDapplixDoc& doc, CPoint point, int width, int height)
{
    if (const int bucket = HistogramBarAt(doc, point, width, height); bucket >= 0)
        return HistogramTip(doc, bucket);
    if (const int cell = GridCircleAt(doc, point, width, height); cell >= 0)
        return GridTip(doc, cell);
    return PictureDescription(doc);
}
