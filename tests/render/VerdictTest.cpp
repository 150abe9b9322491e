#include "engine/CDapplixDoc.h"
#include "engine/Statistics.h"
#include "platform/core/CPrintInfo.h"
#include "platform/gdi/PainterDC.h"
#include "render/CDapplixView.h"
#include "render/Painters.h"
#include "render/VerdictPainter.h"
#include "tests/support/HandleQuota.h"
#include "tests/support/PrintCString.h"
#include "tests/support/RecordingSurface.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kPValueColour = RGB(234, 160, 0);
const COLORREF kZColour = RGB(32, 239, 244);

// Four seeds: a p-value of about 0 (bin 0), two of 0.487 (bin 9) and one of 1 (bin 19); and two
// colourings' totals, both 10199 (z 0.111).
SweepSummary FourSeeds()
{
    SweepSummary summary;
    summary.AddChiSquare(1000, 1);
    summary.AddChiSquare(199, 2);
    summary.AddChiSquare(0, 1);
    summary.AddLasVegas(10199, 1, 4, 2);
    return summary;
}

// A document showing the verdict, with the view whose font its captions take.
struct Verdict {
    CDapplixDoc doc;
    CDapplixView view;
    Verdict(const SweepSummary& summary, std::uint64_t first, std::uint64_t last)
    {
        doc.OnNewDocument();
        doc.ShowVerdict(summary, first, last);
        doc.AddView(&view);
    }
    ~Verdict() { doc.RemoveView(&view); }
};

struct Drawn {
    RecordingSurface surface;
    RecordingSurface background;
    Drawn(Verdict& v, int width, int height) : surface(width, height), background(width, height)
    {
        DrawBackground(surface.dc, width, height);
        DrawBackground(background.dc, width, height);
        surface.dc.fills.clear();
        DrawVerdict(surface.dc, v.doc, v.view.m_font, width, height);
    }
};

TEST(DrawVerdict, BothPanelsWorkedExample800x600)
{
    const SweepSummary summary = FourSeeds();
    Verdict v(summary, 0, 3);
    const CDapplixDoc& doc = v.doc;
    const Drawn d(v, 800, 600);
    const RecordingDC& dc = d.surface.dc;

    // The p-values' panel from y 48, plot 80 to 720, axis at 264; the largest share 0.5 fills a tenth
    // less than the plot's 174 pixels: 316.4 pixels per unit of share. Bars 32 pixels apart, 31 wide.
    ASSERT_EQ(dc.fills.size(), size_t(kPValueBins + kZBins));
    ExpectFill(dc.fills[0], 80, 185, 31, 79, kPValueColour);
    ExpectFill(dc.fills[9], 368, 106, 31, 158, kPValueColour);
    ExpectFill(dc.fills[19], 688, 185, 31, 79, kPValueColour);
    for (const int empty : { 1, 8, 10, 18 })
        EXPECT_EQ(dc.fills[static_cast<size_t>(empty)].cy, 0) << empty;
    EXPECT_EQ(d.surface.At(368, 106), Rgb(kPValueColour));
    EXPECT_EQ(d.surface.At(368, 263), Rgb(kPValueColour));
    EXPECT_EQ(d.surface.At(368, 105), d.background.At(368, 105));
    EXPECT_EQ(d.surface.At(368, 264), d.background.At(368, 264));
    EXPECT_EQ(d.surface.At(399, 200), d.background.At(399, 200)); // the pixel between two bars

    // The fair level, 0.05, dash-dot across the plot at 264 - 16, over the bars.
    ASSERT_GE(dc.moves.size(), 1u);
    EXPECT_EQ(dc.moves[0], (CPoint { 80, 248 }));
    EXPECT_EQ(dc.lines[0], (CPoint { 720, 248 }));
    EXPECT_EQ(d.surface.At(80, 248), Rgb(kWhite));
    int white = 0;
    for (int x = 80; x < 720; ++x)
        white += d.surface.At(x, 248) == Rgb(kWhite) ? 1 : 0;
    EXPECT_GT(white, 640 / 3);
    EXPECT_LT(white, 640);

    CString ks;
    ks.Format(u"%.4f", summary.Distribution().ksStatistic);
    ASSERT_GE(dc.texts.size(), 5u);
    EXPECT_EQ(dc.texts[0].text, u"各种子p值的分布（每格0.05，虚线为公平生成器的水平）：");
    EXPECT_EQ(dc.texts[0].x, 80);
    EXPECT_EQ(dc.texts[0].y, 48);
    EXPECT_EQ(dc.texts[1].text, u"0");
    EXPECT_EQ(dc.texts[2].text, u"0.5");
    EXPECT_EQ(dc.texts[2].x, 385); // 30 pixels wide, centred under x 400
    EXPECT_EQ(dc.texts[3].text, u"1");
    EXPECT_EQ(dc.texts[3].y, 266);
    EXPECT_EQ(dc.texts[4].text, u"p值低于0.01：25.00%，低于0.05：25.00%，KS距离：" + ks.str());
    EXPECT_EQ(dc.texts[4].y, 291);

    // The z-scores' panel from y 324, axis at 540: the one bin holding both seeds is 158 high.
    const ZBins& bins = doc.VerdictLasVegas()->zBins;
    const double z = LasVegasStatisticsOf(10199).z;
    const auto bin = static_cast<int>(std::ranges::upper_bound(bins.edges, z) - bins.edges.begin()) - 1;
    const double step = 640.0 / kZBins;
    const int left = 80 + static_cast<int>(std::lround(step * bin));
    const int right = 80 + static_cast<int>(std::lround(step * (bin + 1))) - 1;
    ExpectFill(dc.fills[static_cast<size_t>(kPValueBins + bin)], left, 382, right - left, 158, kZColour);
    EXPECT_EQ(d.surface.At(left, 382), Rgb(kZColour));
    EXPECT_EQ(d.surface.At(left, 381), d.background.At(left, 381));
    EXPECT_EQ(dc.texts[5].text, u"各种子z值的分布（曲线为标准正态分布）：");
    EXPECT_EQ(dc.texts[5].y, 324);
    EXPECT_EQ(dc.texts.back().text, u"z值的均值：0.111，标准差：0.000，|z|>1.96：0.00%");
    EXPECT_EQ(dc.texts.back().y, 567);

    // The normal curve: from the plot's left to its right, highest (0.3989 x the bin width of 0.282
    // x 158.2 pixels per share: 18 pixels) where z is 0.
    ASSERT_EQ(dc.moves.size(), 2u);
    EXPECT_EQ(dc.moves[1].x, 80);
    EXPECT_EQ(dc.lines.back().x, 720);
    const std::vector<CPoint> curve(dc.lines.begin() + 1, dc.lines.end());
    const int top = std::ranges::min(curve, {}, &CPoint::y).y;
    EXPECT_EQ(top, 540 - 18);
    const auto atTop = [top](const CPoint& point) { return point.y == top; };
    const int firstX = std::ranges::find_if(curve, atTop)->x;
    const int lastX = std::find_if(curve.rbegin(), curve.rend(), atTop)->x;
    const double zeroX = 80 + -bins.edges.front() / (bins.edges.back() - bins.edges.front()) * 640;
    EXPECT_NEAR((firstX + lastX) / 2.0, zeroX, 3);
    EXPECT_EQ(d.surface.At(firstX, top), Rgb(kWhite));
}

TEST(DrawVerdict, OneDemonstrationTakesTheWholeHeight)
{
    SweepSummary summary;
    summary.AddLasVegas(10199, 1, 4, 2);
    Verdict v(summary, 5, 6);
    EXPECT_EQ(v.doc.Caption().str(), u"种子5至6的整体检验结果：");
    const Drawn d(v, 800, 600);
    ASSERT_EQ(d.surface.dc.fills.size(), size_t(kZBins));
    EXPECT_EQ(d.surface.dc.texts.front().text, u"各种子z值的分布（曲线为标准正态分布）：");
    EXPECT_EQ(d.surface.dc.texts.front().y, 48);
    EXPECT_EQ(d.surface.dc.texts.back().y, 567);
    // The panel's axis at 600 - 60, its tallest bar 0.9 of the 450 pixels above it.
    const auto bar = std::ranges::max_element(d.surface.dc.fills, {}, &Fill::cy);
    EXPECT_EQ(bar->y + bar->cy, 540);
    EXPECT_EQ(bar->cy, 409);
}

TEST(DrawVerdict, NoSizeDrawsNothingAndLeavesNoHandles)
{
    Verdict v(FourSeeds(), 0, 3);
    for (const auto& [width, height] : { std::pair { 0, 600 }, { 800, 0 }, { -3, -3 } }) {
        RecordingSurface s(10, 10);
        const int handles = GdiGetHandleCount();
        DrawVerdict(s.dc, v.doc, v.view.m_font, width, height);
        EXPECT_TRUE(s.dc.fills.empty());
        EXPECT_TRUE(s.dc.texts.empty());
        EXPECT_EQ(GdiGetHandleCount(), handles);
    }
    RecordingSurface s(800, 600);
    CPen* pen = s.dc.GetCurrentPen();
    CFont* font = s.dc.GetCurrentFont();
    const int handles = GdiGetHandleCount();
    DrawVerdict(s.dc, v.doc, v.view.m_font, 800, 600);
    EXPECT_EQ(s.dc.GetCurrentPen(), pen);
    EXPECT_EQ(s.dc.GetCurrentFont(), font);
    EXPECT_EQ(GdiGetHandleCount(), handles);
}

// A text's box as drawn, right and bottom outside it.
Box BoxOf(const CDC& dc, const Text& text)
{
    const CSize size = dc.GetTextExtent(text.text.c_str(), static_cast<int>(text.text.size()));
    return { text.x, text.y, text.x + size.cx, text.y + size.cy };
}

// At least a pixel between them.
bool Apart(const Box& a, const Box& b)
{
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

// The window, exports and prints the verdict is drawn in, with the picture's font at their
// pixels per inch.
struct Size {
    const char* what;
    int width, height, logPixelsY;
    bool roomForEveryText;
};
const Size kSizes[] = {
    { "800x600", 800, 600, 96, true },
    { "a 600x375 window", 600, 375, 96, true },
    { "a 600x375 window at scale 2", 1200, 750, 192, true },
    { "a 600x375 window at 144 dpi", 600, 375, 144, false },
    { "--size 500x375", 500, 375, 96, false },
    { "--size 333x77 --scale 1.5", 500, 116, 144, false },
    { "A4 fitted at 300 ppi", 2479, 3508, 300, true },
    { "a strip", 1000, 90, 96, false },
    { "a sliver", 120, 40, 96, false },
    { "a pixel", 1, 1, 96, false },
};

// The verdict drawn with its caption as the view draws them, and the panels laid out for it.
struct DrawnAt {
    RecordingSurface surface;
    CFont font;
    std::vector<VerdictPanel> panels;
    CFont* pOldFont = nullptr;
    DrawnAt(const CDapplixDoc& doc, const Size& size) : surface(size.width, size.height)
    {
        EXPECT_TRUE(CreatePictureFont(font, size.logPixelsY));
        DrawCaption(surface.dc, doc, font, size.width, size.height);
        DrawVerdict(surface.dc, doc, font, size.width, size.height);
        panels = VerdictPanelsOf(doc, size.width, size.height, size.logPixelsY);
        pOldFont = surface.dc.SelectObject(&font); // for measuring the texts drawn
    }
    ~DrawnAt() { surface.dc.SelectObject(pOldFont); }
};

// Each text drawn is whole inside the picture (the caption is the view's, at the top whatever the
// mode) and a pixel or more away from every other text and from every plot with its axis; where
// the picture has room for them, every text is there.
TEST(DrawVerdict, EveryTextStaysWholeInsideAndApartAtEverySize)
{
    Verdict v(FourSeeds(), 0, 3);
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.what);
        const DrawnAt d(v.doc, size);
        const RecordingDC& dc = d.surface.dc;
        ASSERT_FALSE(dc.texts.empty());
        std::vector<Box> boxes;
        for (const Text& text : dc.texts)
            boxes.push_back(BoxOf(dc, text));
        for (size_t i = 1; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= size.width && b.bottom <= size.height)
                << testing::PrintToString(b) << " is not inside: " << testing::PrintToString(CString(dc.texts[i].text));
            for (size_t j = 0; j < i; ++j) {
                EXPECT_TRUE(Apart(boxes[j], b))
                    << testing::PrintToString(boxes[j]) << " and " << testing::PrintToString(b);
            }
            for (const VerdictPanel& panel : d.panels) {
                const VerdictPanelLayout& l = panel.layout;
                if (l.axisY <= l.plotTop)
                    continue;
                EXPECT_TRUE(Apart({ l.plotLeft, l.plotTop, l.plotRight + 1, l.axisY + 1 }, b))
                    << "the plot " << l.plotTop << ".." << l.axisY << " and " << testing::PrintToString(b);
            }
        }
        size_t texts = 1;
        for (const VerdictPanel& panel : d.panels)
            texts += panel.texts.size();
        EXPECT_EQ(dc.texts.size(), texts);
        if (size.roomForEveryText) {
            EXPECT_EQ(dc.texts.size(), 1u + 1 + 3 + 1 + 1 + 7 + 1) << "a text was left out with room for it";
        }
    }
}

// A z label stands centred under its value (one pixel either way for the rounding), unless it
// would stick out of the picture; the labels that are drawn keep their order.
TEST(DrawVerdict, EachZLabelStandsUnderItsValue)
{
    SweepSummary summary;
    summary.AddLasVegas(10199, 1, 4, 2);
    Verdict v(summary, 0, 1);
    const ZBins& bins = v.doc.VerdictLasVegas()->zBins;
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.what);
        const DrawnAt d(v.doc, size);
        ASSERT_EQ(d.panels.size(), 1u);
        const VerdictPanelLayout& l = d.panels[0].layout;
        int previous = -4;
        for (const Text& text : d.surface.dc.texts) {
            if (text.text.size() > 2 || text.y != l.axisY + 2)
                continue;
            const int z = std::stoi(std::string(text.text.begin(), text.text.end()));
            EXPECT_GT(z, previous);
            previous = z;
            const Box b = BoxOf(d.surface.dc, text);
            const double valueX = l.plotLeft
                + (z - bins.edges.front()) / (bins.edges.back() - bins.edges.front()) * (l.plotRight - l.plotLeft);
            if (b.left > 0 && b.right < size.width) {
                EXPECT_NEAR((b.left + b.right) / 2.0, valueX, 1.0) << "z = " << z;
            }
        }
        if (size.roomForEveryText) {
            EXPECT_EQ(previous, 3) << "the last label is missing";
        }
    }
}

// Printed fitted to a page of 384 pixels per inch (four device pixels to a screen's pixel), the
// fair level and the normal curve are four pixels thick as the window's are one: a line of one
// printer pixel would not show on paper.
TEST(DrawVerdict, ItsLinesKeepTheirThicknessAtThePrintersResolution)
{
    constexpr int width = 1600, height = 1200, dpi = 384, thickness = 4;
    Verdict v(FourSeeds(), 0, 3);
    QImage page(width, height, QImage::Format_RGB32);
    {
        QPainter painter(&page);
        PainterDC printer(painter, dpi);
        CPrintInfo info;
        info.m_bFitToPage = true;
        info.m_rectDraw = CRect(0, 0, width, height);
        v.view.OnPrint(&printer, &info);
    }
    const std::vector<VerdictPanel> panels = VerdictPanelsOf(v.doc, width, height, dpi);
    ASSERT_EQ(panels.size(), 2u);
    // Inside a plot only the lines are white: count them down one column of each.
    const auto whiteDown = [&](const VerdictPanelLayout& l, int x) {
        int white = 0;
        for (int y = l.plotTop; y < l.axisY; ++y)
            white += page.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        return white;
    };
    const VerdictPanelLayout& pValues = panels[0].layout;
    EXPECT_EQ(whiteDown(pValues, pValues.plotLeft + 1), thickness) << "the fair level";
    const VerdictPanelLayout& zScores = panels[1].layout;
    EXPECT_GE(whiteDown(zScores, (zScores.plotLeft + zScores.plotRight) / 2), thickness) << "the normal curve";
}

} // namespace
