/*
 * Paints the verdict's panels and finds the bin under a point. VerdictPanelsOf turns the
 * document's summaries into a list of panels, each with its layout and its bins' shares;
 * DrawVerdict paints from that list and VerdictBinAt searches the same one, so what is seen and
 * what is hit agree. The shares are spans over the summaries' arrays, so a list holds good only
 * while those summaries stay in place.
 */
#include "render/VerdictPainter.h"

#include "engine/CDapplixDoc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kPValueColour = RGB(234, 160, 0); // the distribution's bars
const COLORREF kZColour = RGB(32, 239, 244);     // the colouring's circles of one colour
constexpr double kFairShare = 1.0 / kPValueBins;
constexpr int kCurvePoints = 200;

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

CString Percent(double share)
{
    CString text;
    text.Format(u"%.2f", share * 100);
    return text + u"%";
}

void DrawDistributionPanel(CDC& dc, const DistributionSummary& s, const VerdictPanelLayout& layout)
{
    dc.TextOut(layout.plotLeft, layout.titleY, u"各种子p值的分布（每格0.05，虚线为公平生成器的水平）：");
    for (int i = 0; i < kPValueBins; ++i)
        dc.FillSolidRect(VerdictBar(layout, i, kPValueBins, s.pValueShares[static_cast<size_t>(i)]), kPValueColour);

    CPen fairPen(PS_DASHDOT, 1, kWhite);
    CPen* pOldPen = dc.SelectObject(&fairPen);
    const int fairY = layout.axisY - Round(kFairShare * layout.shareScale);
    dc.MoveTo(layout.plotLeft, fairY);
    dc.LineTo(layout.plotRight, fairY);
    // A pen that is still selected cannot be deleted, so the old one goes back first.
    dc.SelectObject(pOldPen);
    fairPen.DeleteObject();

    for (const auto& [text, at] : { std::pair { u"0", 0.0 }, { u"0.5", 0.5 }, { u"1", 1.0 } })
        dc.TextOut(layout.plotLeft + Round(at * (layout.plotRight - layout.plotLeft)), layout.axisY + 2, text);
    CString figures;
    figures.Format(u"，KS距离：%.4f", s.ksStatistic);
    dc.TextOut(layout.plotLeft, layout.figuresY,
        CString(u"p值低于0.01：") + Percent(s.shareBelow1Percent) + u"，低于0.05：" + Percent(s.shareBelow5Percent)
            + figures);
}

void DrawLasVegasPanel(CDC& dc, const LasVegasSummary& s, const VerdictPanelLayout& layout)
{
    const ZBins& bins = s.zBins;
    dc.TextOut(layout.plotLeft, layout.titleY, u"各种子z值的分布（曲线为标准正态分布）：");
    for (int i = 0; i < kZBins; ++i)
        dc.FillSolidRect(VerdictBar(layout, i, kZBins, bins.shares[static_cast<size_t>(i)]), kZColour);

    // The normal density, scaled to the share of a bin's width.
    const double low = bins.edges.front(), high = bins.edges.back();
    // One width serves for the whole curve, which takes the edges to be evenly spaced.
    const double binWidth = (high - low) / kZBins;
    const double plotWidth = layout.plotRight - layout.plotLeft;
    CPen curvePen(PS_SOLID, 1, kWhite);
    CPen* pOldPen = dc.SelectObject(&curvePen);
    for (int k = 0; k <= kCurvePoints; ++k) {
        const double z = low + (high - low) * k / kCurvePoints;
        // Density times bin width approximates a bin's share: at z = 0 a bin 0.5 wide would get
        // 0.399 * 0.5, about 0.2.
        const double share = std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi) * binWidth;
        const int x = layout.plotLeft + Round(plotWidth * k / kCurvePoints);
        const int y = layout.axisY - Round(share * layout.shareScale);
        if (k == 0)
            dc.MoveTo(x, y);
        else
            dc.LineTo(x, y);
    }
    dc.SelectObject(pOldPen);
    curvePen.DeleteObject();

    CString label;
    for (int z = -3; z <= 3; ++z) {
        label.Format(u"%d", z);
        dc.TextOut(layout.plotLeft + Round((z - low) / (high - low) * plotWidth), layout.axisY + 2, label);
    }
    CString figures;
    figures.Format(u"z值的均值：%.3f，标准差：%.3f，|z|>1.96：", s.meanZ, s.standardDeviationZ);
    dc.TextOut(layout.plotLeft, layout.figuresY, figures + Percent(s.shareAbsZOver196));
}

} // namespace

// For panel 1 of 2 in 800 x 600, top is 48, a panel is 276 high and this one starts at 324. Its
// plot runs from 366 down to the axis at 540, with the figures at 567. `panels` must be at least
// 1, as it divides the height.
VerdictPanelLayout VerdictPanelLayoutOf(int width, int height, int index, int panels, double largestShare)
{
    // Below the caption, the panels share the height; each gives its plot all but room for three
    // lines of text.
    const double top = height * 0.08;
    const double panelHeight = (height - top) / panels;
    const double panelTop = top + panelHeight * index;
    VerdictPanelLayout layout;
    layout.titleY = Round(panelTop);
    layout.plotLeft = Round(width * 0.1);
    layout.plotRight = Round(width * 0.9);
    layout.plotTop = Round(panelTop + height * 0.07);
    layout.axisY = Round(panelTop + panelHeight - height * 0.1);
    layout.figuresY = Round(panelTop + panelHeight - height * 0.055);
    // The largest share reaches 1/1.1 of the plot's height, which leaves some room above it. With
    // no share at all the scale is 0, which avoids a division by 0 and flattens the bars.
    layout.shareScale = largestShare > 0 ? (layout.axisY - layout.plotTop) / (largestShare * 1.1) : 0;
    return layout;
}

// Both edges come from the bin's number, not from the bar before, so rounding does not add up
// across the plot. From 80 to 720 with 20 bins the step is 32: bin 0 spans 80 to 111 and bin 1
// starts at 112.
CRect VerdictBar(const VerdictPanelLayout& layout, int i, int bins, double share)
{
    const double step = double(layout.plotRight - layout.plotLeft) / bins;
    const int left = layout.plotLeft + Round(step * i);
    const int right = layout.plotLeft + Round(step * (i + 1)) - 1; // a pixel between bars
    return CRect(left, layout.axisY - Round(share * layout.shareScale), right, layout.axisY);
}

std::vector<VerdictPanel> VerdictPanelsOf(const CDapplixDoc& doc, int width, int height)
{
    if (doc.Mode() != MODE_VERDICT)
        return {};
    const std::optional<DistributionSummary>& distribution = doc.VerdictDistribution();
    const std::optional<LasVegasSummary>& lasVegas = doc.VerdictLasVegas();
    const int panels = (distribution ? 1 : 0) + (lasVegas ? 1 : 0);
    std::vector<VerdictPanel> result;
    if (distribution) {
        // The fair level counts too, so that its line fits in the plot.
        const double largest = std::max(kFairShare, std::ranges::max(distribution->pValueShares));
        result.push_back({ true, VerdictPanelLayoutOf(width, height, 0, panels, largest), distribution->pValueShares });
    }
    if (lasVegas) {
        const ZBins& bins = lasVegas->zBins;
        // The normal law's shares count too, to leave room for the curve's peak.
        const double largest = std::max(std::ranges::max(bins.shares), std::ranges::max(bins.normalShares));
        // The index is 0 when this panel is alone and 1 when the distribution's stands above it.
        result.push_back({ false, VerdictPanelLayoutOf(width, height, panels - 1, panels, largest), bins.shares });
    }
    return result;
}

// The first index counts the panels present, so it is 0 for the colouring's panel when that one is
// alone.
std::pair<int, int> VerdictBinAt(const CDapplixDoc& doc, CPoint point, int width, int height)
{
    if (width <= 0 || height <= 0)
        return { -1, -1 };
    const std::vector<VerdictPanel> panels = VerdictPanelsOf(doc, width, height);
    for (size_t p = 0; p < panels.size(); ++p) {
        const VerdictPanelLayout& layout = panels[p].layout;
        const int bins = static_cast<int>(panels[p].shares.size());
        for (int i = 0; i < bins; ++i) {
            // Only the column's sides matter here, so a share of 0 will do, and a bin with an
            // empty bar can still be hit.
            const CRect bar = VerdictBar(layout, i, bins, 0);
            // FillSolidRect leaves out the right edge, but it counts here: the pixel between two
            // bars belongs to the left one.
            if (point.x >= bar.left && point.x <= bar.right && point.y >= layout.plotTop && point.y < layout.axisY)
                return { static_cast<int>(p), i };
        }
    }
    return { -1, -1 };
}

void DrawVerdict(CDC& dc, const CDapplixDoc& doc, CFont& font, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kWhite);
    for (const VerdictPanel& panel : VerdictPanelsOf(doc, width, height)) {
        // A panel is listed only when its summary is present, so the optional read here holds a
        // value.
        if (panel.pValues)
            DrawDistributionPanel(dc, *doc.VerdictDistribution(), panel.layout);
        else
            DrawLasVegasPanel(dc, *doc.VerdictLasVegas(), panel.layout);
    }
    dc.SelectObject(pOldFont);
}
