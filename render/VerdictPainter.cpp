#include "render/VerdictPainter.h"

#include "engine/CDapplixDoc.h"
#include "render/Painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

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

// A line one pixel of the picture's screen wide: on a denser screen or a printer one device pixel
// would hardly show.
int LineWidth(CDC& dc)
{
    return std::max(1, Round(dc.GetDeviceCaps(LOGPIXELSY) / double(USER_DEFAULT_SCREEN_DPI)));
}

CString Percent(double share)
{
    CString text;
    text.Format(u"%.2f", share * 100);
    return text + u"%";
}

// The caption's and the texts' distance from the picture's edges.
constexpr int kEdge = 2;
// Between the axis and the labels under it.
constexpr int kLabelDrop = 2;

// The texts' sizes in the font selected into the measuring surface, and the space kept between
// two texts, or a text and the plot.
class TextRoom {
public:
    explicit TextRoom(const CDC& measure) :
        line(std::max(1, measure.GetTextExtent(u"0", 1).cy)),
        gap(std::max(2, line / 10)),
        m_measure(measure)
    {
    }
    int Width(const CString& text) const { return m_measure.GetTextExtent(text, text.GetLength()).cx; }

    const int line;
    const int gap;

private:
    const CDC& m_measure;
};

// A line of text starts under the plot's left edge where it fits there, else at the picture's
// edge; none where it does not fit at all.
std::optional<int> LineX(int textWidth, int plotLeft, int width)
{
    if (plotLeft + textWidth <= width - kEdge)
        return plotLeft;
    if (kEdge + textWidth <= width - kEdge)
        return kEdge;
    return std::nullopt;
}

// What a panel says: its title, its figures and its axis labels, each with the share of the plot's
// width from the left at which its value lies.
struct PanelWords {
    CString title;
    CString figures;
    std::vector<std::pair<CString, double>> labels;
};

PanelWords DistributionWords(const DistributionSummary& s)
{
    CString ks;
    ks.Format(u"，KS距离：%.4f", s.ksStatistic);
    return { u"各种子p值的分布（每格0.05，虚线为公平生成器的水平）：",
        CString(u"p值低于0.01：") + Percent(s.shareBelow1Percent) + u"，低于0.05：" + Percent(s.shareBelow5Percent)
            + ks,
        { { u"0", 0.0 }, { u"0.5", 0.5 }, { u"1", 1.0 } } };
}

PanelWords LasVegasWords(const LasVegasSummary& s)
{
    CString figures;
    figures.Format(u"z值的均值：%.3f，标准差：%.3f，|z|>1.96：", s.meanZ, s.standardDeviationZ);
    PanelWords words { u"各种子z值的分布（曲线为标准正态分布）：", figures + Percent(s.shareAbsZOver196), {} };
    const double low = s.zBins.edges.front(), high = s.zBins.edges.back();
    for (int z = -3; z <= 3; ++z) {
        CString label;
        label.Format(u"%d", z);
        words.labels.emplace_back(label, (z - low) / (high - low));
    }
    return words;
}

// Each label centred under its value, moved inside the picture where it would stick out; a label
// that would touch the one before it is left out.
void PlaceLabels(const PanelWords& words, const TextRoom& room, const VerdictPanelLayout& layout, int width,
    std::vector<VerdictText>& texts)
{
    std::optional<int> previousRight;
    for (const auto& [label, at] : words.labels) {
        const int w = room.Width(label);
        if (w > width)
            continue;
        const int centre = layout.plotLeft + Round(at * (layout.plotRight - layout.plotLeft));
        const int left = std::clamp(centre - w / 2, 0, width - w);
        if (previousRight && left < *previousRight + room.gap)
            continue;
        texts.push_back({ left, layout.axisY + kLabelDrop, label });
        previousRight = left + w;
    }
}

// A panel from panelTop to panelBottom: the title at its top, the figures at its bottom and the
// labels above them, each where the picture's proportions put it unless its text needs more room;
// where the plot would be lower than a line, the title goes, then the labels, then the figures.
VerdictPanel LayOutPanel(bool pValues, std::span<const double> shares, double largestShare, const PanelWords& words,
    const TextRoom& room, int width, int height, int panelTop, int panelBottom)
{
    VerdictPanel panel { pValues, {}, shares, {} };
    VerdictPanelLayout& layout = panel.layout;
    layout.plotLeft = Round(width * 0.1);
    layout.plotRight = Round(width * 0.9);
    const std::optional<int> titleX = LineX(room.Width(words.title), layout.plotLeft, width);
    const std::optional<int> figuresX = LineX(room.Width(words.figures), layout.plotLeft, width);
    bool title = titleX.has_value(), labels = !words.labels.empty(), figures = figuresX.has_value();
    const int bottom = panelBottom - room.gap;
    const auto figuresY = [&] { return std::min(Round(panelBottom - height * 0.055), bottom - room.line); };
    const auto plotTop
        = [&] { return title ? std::max(Round(panelTop + height * 0.07), panelTop + room.line + room.gap) : panelTop; };
    const auto axisY = [&] {
        const int below = figures ? figuresY() - room.gap : bottom;
        return std::min(Round(panelBottom - height * 0.1), below - (labels ? room.line + kLabelDrop : 0));
    };
    for (bool* part : { &title, &labels, &figures })
        if (axisY() - plotTop() < room.line)
            *part = false;
    layout.plotTop = plotTop();
    layout.axisY = axisY();
    layout.shareScale = largestShare > 0 && layout.axisY > layout.plotTop
        ? (layout.axisY - layout.plotTop) / (largestShare * 1.1)
        : 0;
    if (title)
        panel.texts.push_back({ *titleX, panelTop, words.title });
    if (labels)
        PlaceLabels(words, room, layout, width, panel.texts);
    if (figures)
        panel.texts.push_back({ *figuresX, figuresY(), words.figures });
    return panel;
}

void DrawDistributionPanel(CDC& dc, const VerdictPanel& panel)
{
    const VerdictPanelLayout& layout = panel.layout;
    for (int i = 0; i < kPValueBins; ++i)
        dc.FillSolidRect(VerdictBar(layout, i, kPValueBins, panel.shares[static_cast<size_t>(i)]), kPValueColour);

    // A styled pen keeps its pattern only one pixel wide, so a thicker level is that line on each row.
    CPen fairPen(PS_DASHDOT, 1, kWhite);
    CPen* pOldPen = dc.SelectObject(&fairPen);
    const int lineWidth = LineWidth(dc);
    const int fairY = layout.axisY - Round(kFairShare * layout.shareScale) - lineWidth / 2;
    for (int row = 0; row < lineWidth; ++row) {
        dc.MoveTo(layout.plotLeft, fairY + row);
        dc.LineTo(layout.plotRight, fairY + row);
    }
    dc.SelectObject(pOldPen);
    fairPen.DeleteObject();
}

void DrawLasVegasPanel(CDC& dc, const LasVegasSummary& s, const VerdictPanel& panel)
{
    const VerdictPanelLayout& layout = panel.layout;
    const ZBins& bins = s.zBins;
    for (int i = 0; i < kZBins; ++i)
        dc.FillSolidRect(VerdictBar(layout, i, kZBins, bins.shares[static_cast<size_t>(i)]), kZColour);

    // The normal density, scaled to the share of a bin's width.
    const double low = bins.edges.front(), high = bins.edges.back();
    const double binWidth = (high - low) / kZBins;
    const double plotWidth = layout.plotRight - layout.plotLeft;
    CPen curvePen(PS_SOLID, LineWidth(dc), kWhite);
    CPen* pOldPen = dc.SelectObject(&curvePen);
    for (int k = 0; k <= kCurvePoints; ++k) {
        const double z = low + (high - low) * k / kCurvePoints;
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
}

} // namespace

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

// Below the caption the panels share the height.
std::vector<VerdictPanel> VerdictPanelsOf(const CDapplixDoc& doc, const CDC& measure, int width, int height)
{
    if (doc.Mode() != MODE_VERDICT || width <= 0 || height <= 0)
        return {};
    const std::optional<DistributionSummary>& distribution = doc.VerdictDistribution();
    const std::optional<LasVegasSummary>& lasVegas = doc.VerdictLasVegas();
    const int panels = (distribution ? 1 : 0) + (lasVegas ? 1 : 0);
    const TextRoom room(measure);
    const int top = std::max(Round(height * 0.08), kEdge + room.line + room.gap);
    const double panelHeight = double(height - top) / std::max(1, panels);
    const auto panelTop = [&](int index) { return top + Round(panelHeight * index); };
    std::vector<VerdictPanel> result;
    if (distribution) {
        const double largest = std::max(kFairShare, std::ranges::max(distribution->pValueShares));
        result.push_back(LayOutPanel(true, distribution->pValueShares, largest, DistributionWords(*distribution), room,
            width, height, panelTop(0), panelTop(1)));
    }
    if (lasVegas) {
        const ZBins& bins = lasVegas->zBins;
        const double largest = std::max(std::ranges::max(bins.shares), std::ranges::max(bins.normalShares));
        result.push_back(LayOutPanel(false, bins.shares, largest, LasVegasWords(*lasVegas), room, width, height,
            panelTop(panels - 1), panelTop(panels)));
    }
    return result;
}

std::vector<VerdictPanel> VerdictPanelsOf(const CDapplixDoc& doc, int width, int height, int logPixelsY)
{
    CDC measure;
    CFont font;
    if (!measure.CreateSurface(logPixelsY) || !CreatePictureFont(font, logPixelsY))
        return {};
    CFont* pOldFont = measure.SelectObject(&font);
    std::vector<VerdictPanel> panels = VerdictPanelsOf(doc, measure, width, height);
    measure.SelectObject(pOldFont);
    font.DeleteObject();
    return panels;
}

std::pair<int, int> VerdictBinAt(const CDapplixDoc& doc, CPoint point, int width, int height, int logPixelsY)
{
    if (doc.Mode() != MODE_VERDICT || width <= 0 || height <= 0)
        return { -1, -1 };
    const std::vector<VerdictPanel> panels = VerdictPanelsOf(doc, width, height, logPixelsY);
    for (size_t p = 0; p < panels.size(); ++p) {
        const VerdictPanelLayout& layout = panels[p].layout;
        const int bins = static_cast<int>(panels[p].shares.size());
        for (int i = 0; i < bins; ++i) {
            const CRect bar = VerdictBar(layout, i, bins, 0);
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
    for (const VerdictPanel& panel : VerdictPanelsOf(doc, dc, width, height)) {
        if (panel.pValues)
            DrawDistributionPanel(dc, panel);
        else
            DrawLasVegasPanel(dc, *doc.VerdictLasVegas(), panel);
        for (const VerdictText& text : panel.texts)
            dc.TextOut(text.x, text.y, text.text);
    }
    dc.SelectObject(pOldFont);
}
