#include "platform/core/CPrintInfo.h"
#include "platform/gdi/PainterDC.h"
#include "render/CDapplixView.h"
#include "render/LatticePainter.h"
#include "render/PictureTips.h"
#include "tests/support/PrintCString.h"
#include "tests/support/PrintPeriodSquare.h"
#include "tests/support/ShownDocument.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The spectral test shown at 800 x 600, and the square's plot where the picture puts it.
struct LatticeScene : ShownDocument {
    LatticeScene() : ShownDocument(800, 600, MODE_LATTICE)
    {
        CDC dc;
        dc.CreateSurface(96);
        plot = LatticeLayoutOf(800, 600, LatticeLineHeight(dc, view.m_font)).plots[1];
        initial = view.LatticeSquare();
    }
    // The point at the shares (fx, fy) of the plot's side, from its left and bottom.
    CPoint At(double fx, double fy) const
    {
        return { plot.left + static_cast<int>(fx * plot.Width()),
            plot.bottom - 1 - static_cast<int>(fy * plot.Height()) };
    }
    LRESULT Send(UINT message, WPARAM wParam, CPoint point)
    {
        LRESULT result = -1;
        EXPECT_TRUE(view.OnWndMsg(message, wParam, MAKELPARAM(point.x, point.y), &result));
        return result;
    }
    void Key(UINT key)
    {
        LRESULT result = 0;
        EXPECT_TRUE(view.OnWndMsg(WM_KEYDOWN, key, MAKELPARAM(1, 0), &result));
    }
    PeriodSquare Shown() const { return view.LatticeSquare(); }

    CRect plot;
    PeriodSquare initial {};
};

WPARAM Wheel(int turn)
{
    return static_cast<WPARAM>(static_cast<WORD>(turn)) << 16;
}

TEST(LatticeView, TheSquareStartsAtItsDefault)
{
    LatticeScene scene;
    EXPECT_EQ(scene.initial, DefaultSquare(ProgramLcg()));
    ASSERT_FALSE(scene.plot.IsRectEmpty());
}

// The wheel zooms about the point under the mouse: that point shows the same pair after.
TEST(LatticeView, TheWheelZoomsAboutThePointUnderTheMouse)
{
    LatticeScene scene;
    const PeriodSquare s = scene.initial;
    const CPoint corner = scene.At(0, 0); // the bottom-left pixel
    EXPECT_EQ(scene.Send(WM_MOUSEWHEEL, Wheel(WHEEL_DELTA), corner), TRUE);
    const PeriodSquare in = scene.Shown();
    EXPECT_NEAR(double(in.side), s.side * 0.8, 1);
    EXPECT_NEAR(double(in.left), s.left + (s.side - in.side) * 0.5 / scene.plot.Width(), 1);
    EXPECT_NEAR(double(in.bottom), s.bottom + (s.side - in.side) * 0.5 / scene.plot.Height(), 1);

    EXPECT_EQ(scene.Send(WM_MOUSEWHEEL, Wheel(-2 * WHEEL_DELTA), scene.At(0.5, 0.5)), TRUE);
    EXPECT_NEAR(double(scene.Shown().side), in.side / 0.64, 2);

    // Away from the square the wheel is not the view's.
    const PeriodSquare before = scene.Shown();
    EXPECT_EQ(scene.Send(WM_MOUSEWHEEL, Wheel(WHEEL_DELTA), { 5, 5 }), FALSE);
    EXPECT_EQ(scene.Shown(), before);
}

TEST(LatticeView, ADraggedRectangleBecomesTheSquareAndAClickZoomsNothing)
{
    LatticeScene scene;
    const PeriodSquare s = scene.initial;
    scene.Send(WM_LBUTTONDOWN, MK_LBUTTON, scene.At(0.5, 0.5));
    const CPoint middle = scene.At(0.5, 0.5);
    scene.Send(WM_LBUTTONUP, 0, { middle.x + 1, middle.y + 1 });
    EXPECT_EQ(scene.Shown(), s);

    // From the middle to the top-right quarter's far corner, dragged past the plot's edge.
    scene.Send(WM_LBUTTONDOWN, MK_LBUTTON, scene.At(0.5, 0.5));
    scene.Send(WM_MOUSEMOVE, MK_LBUTTON, scene.At(0.75, 0.75));
    scene.Send(WM_LBUTTONUP, 0, { scene.plot.right + 50, scene.plot.top - 50 });
    const PeriodSquare quarter = scene.Shown();
    EXPECT_NEAR(double(quarter.side), s.side / 2.0, s.side / 100.0);
    EXPECT_NEAR(double(quarter.left), s.left + s.side / 2.0, s.side / 100.0);
    EXPECT_NEAR(double(quarter.bottom), s.bottom + s.side / 2.0, s.side / 100.0);

    // A drag that starts off the square is not the square's.
    scene.Send(WM_LBUTTONDOWN, MK_LBUTTON, { 5, 5 });
    scene.Send(WM_LBUTTONUP, 0, scene.At(0.5, 0.5));
    EXPECT_EQ(scene.Shown(), quarter);
}

// From the default square at the range's corner, so that the keys also meet its edges.
// While the mouse drags over the square, the window shows the rectangle dotted; letting go ends it.
TEST(LatticeView, TheDraggedRectangleShowsWhileTheMouseDrags)
{
    LatticeScene scene;
    const auto drawn = [&] {
        CDC target;
        CBitmap bitmap;
        target.CreateSurface(96);
        bitmap.CreateCompatibleBitmap(&target, 800, 600);
        CBitmap* pOldBitmap = target.SelectObject(&bitmap);
        scene.view.OnDraw(&target);
        std::vector<COLORREF> row; // the rectangle's top edge, from the middle to a quarter further
        const CPoint from = scene.At(0.5, 0.5), to = scene.At(0.75, 0.25);
        for (int x = from.x; x <= to.x; ++x)
            row.push_back(target.GetPixel(x, from.y));
        target.SelectObject(pOldBitmap);
        return row;
    };
    const std::vector<COLORREF> before = drawn();
    scene.Send(WM_LBUTTONDOWN, MK_LBUTTON, scene.At(0.5, 0.5));
    scene.Send(WM_MOUSEMOVE, MK_LBUTTON, scene.At(0.75, 0.25));
    const std::vector<COLORREF> dragging = drawn();
    const auto white = std::ranges::count(dragging, RGB(255, 255, 255));
    EXPECT_GT(white, static_cast<long>(dragging.size() / 3)); // dotted: every other pixel or so
    EXPECT_LT(white, static_cast<long>(dragging.size()));
    scene.Send(WM_LBUTTONUP, 0, scene.At(0.75, 0.25));
    scene.Key(VK_HOME);
    EXPECT_EQ(drawn(), before);
}

TEST(LatticeView, TheKeysMoveAndZoomAndHomeGoesBack)
{
    LatticeScene scene;
    const std::uint64_t side = scene.initial.side, q = side / 4;
    ASSERT_EQ(scene.initial, (PeriodSquare { 0, 0, side }));
    const struct {
        UINT key;
        PeriodSquare expected; // after the keys before it too
    } steps[] = {
        { VK_RIGHT, { q, 0, side } },
        { VK_UP, { q, q, side } },
        { VK_LEFT, { 0, q, side } },
        { VK_DOWN, { 0, 0, side } },
        { VK_DOWN, { 0, 0, side } }, // the range's edge
        { VK_OEM_PLUS, { side / 4, side / 4, side / 2 } },
        { VK_SUBTRACT, { 0, 0, side } },
        { VK_NEXT, { 0, 0, 2 * side } }, // about the middle, then back inside the range
        { VK_PRIOR, { side / 2, side / 2, side } },
        { VK_ADD, { 3 * side / 4, 3 * side / 4, side / 2 } },
        { VK_OEM_MINUS, { side / 2, side / 2, side } },
        { VK_HOME, { 0, 0, side } },
    };
    for (const auto& step : steps) {
        scene.Key(step.key);
        EXPECT_EQ(scene.Shown(), step.expected) << "key " << step.key;
    }
}

TEST(LatticeView, ANewRunShowsTheDefaultSquareAgain)
{
    LatticeScene scene;
    scene.Key(VK_OEM_PLUS);
    ASSERT_NE(scene.Shown(), scene.initial);
    ShowLattice(scene.doc);
    EXPECT_EQ(scene.Shown(), scene.initial);
}

// The picture and the tool tip follow the square the view shows.
TEST(LatticeView, ThePictureAndTheTipShowTheZoomedSquare)
{
    LatticeScene scene;
    scene.Key(VK_OEM_PLUS);
    const PeriodSquare zoomed = scene.view.LatticeSquare();

    CDC shown, expected;
    CBitmap a, b;
    shown.CreateSurface(96);
    expected.CreateSurface(96);
    a.CreateCompatibleBitmap(&shown, 800, 600);
    b.CreateCompatibleBitmap(&expected, 800, 600);
    CBitmap* pOldA = shown.SelectObject(&a);
    CBitmap* pOldB = expected.SelectObject(&b);
    scene.view.DrawPicture(&shown, 800, 600);
    scene.view.DrawPicture(&expected, 800, 600); // the caption and the background
    DrawLattice(expected, *scene.doc.ResultOf<LatticeDemonstration>(), zoomed, scene.view.m_font, 800, 600);
    int differing = 0;
    for (int y = scene.plot.top; y < scene.plot.bottom; ++y)
        for (int x = scene.plot.left; x < scene.plot.right; ++x)
            differing += shown.GetPixel(x, y) != expected.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
    shown.SelectObject(pOldA);
    expected.SelectObject(pOldB);

    CString from;
    from.Format(u"x从%llu到%llu", static_cast<unsigned long long>(zoomed.left),
        static_cast<unsigned long long>(zoomed.left + zoomed.side - 1));
    const CString tip = scene.view.GetTipText(scene.At(0.5, 0.5));
    EXPECT_TRUE(tip.str().find(from.str()) != std::u16string::npos) << testing::PrintToString(tip);
    const CString& verdict = scene.doc.ResultOf<LatticeDemonstration>()->verdict;
    EXPECT_EQ(scene.view.GetTipText({ 5, 5 }), verdict + u"种子：0");
    EXPECT_EQ(scene.view.GetAccessibleName(), CString(u"随机序列的格子结构："));
    EXPECT_EQ(scene.view.GetAccessibleDescription(), verdict + u"种子：0");
}

// A print, fitted to the page or not, shows the square the window shows.
TEST(LatticeView, APrintShowsTheWindowsSquare)
{
    for (const bool fitted : { false, true }) {
        LatticeScene scene;
        QImage defaultPage(800, 600, QImage::Format_RGB32), zoomedPage(800, 600, QImage::Format_RGB32);
        const auto print = [&](QImage& page) {
            QPainter painter(&page);
            PainterDC printer(painter, 96);
            CPrintInfo info;
            info.m_bFitToPage = fitted;
            info.m_rectDraw = CRect(0, 0, 800, 600);
            scene.view.OnPrint(&printer, &info);
        };
        print(defaultPage);
        scene.Key(VK_OEM_PLUS);
        print(zoomedPage);

        CDC shown;
        CBitmap bitmap;
        shown.CreateSurface(96);
        bitmap.CreateCompatibleBitmap(&shown, 800, 600);
        CBitmap* pOldBitmap = shown.SelectObject(&bitmap);
        scene.view.DrawPicture(&shown, 800, 600);
        int differing = 0, fromDefault = 0;
        for (int y = scene.plot.top; y < scene.plot.bottom; ++y)
            for (int x = scene.plot.left; x < scene.plot.right; ++x) {
                const COLORREF c = shown.GetPixel(x, y);
                differing += zoomedPage.pixelColor(x, y) != QColor(GetRValue(c), GetGValue(c), GetBValue(c));
                fromDefault += zoomedPage.pixel(x, y) != defaultPage.pixel(x, y);
            }
        shown.SelectObject(pOldBitmap);
        EXPECT_EQ(differing, 0) << fitted;
        EXPECT_GT(fromDefault, 0) << fitted;
    }
}

// The window's picture as a list of its pixels.
std::vector<COLORREF> PixelsOf(CDapplixView& view, int width, int height)
{
    CDC dc;
    CBitmap bitmap;
    dc.CreateSurface(96);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
    view.DrawPicture(&dc, width, height);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(pOldBitmap);
    return pixels;
}

// Once another demonstration replaces the spectral test, the square's keys, wheel and drag are
// no longer the picture's: they must not bring back the lattice under the new caption.
TEST(LatticeView, ALaterDemonstrationTakesTheKeysAndTipsFromTheLattice)
{
    const struct {
        const char* name;
        std::function<void(CDapplixDoc&)> show;
    } later[] = {
        { "distribution", [](CDapplixDoc& doc) { doc.OnTaskRandomTest(); } },
        { "colouring", [](CDapplixDoc& doc) { doc.OnTaskLasVegas(); } },
        { "verdict",
            [](CDapplixDoc& doc) {
                SweepSummary summary;
                summary.AddDistribution(CountDistribution(0));
                doc.ShowVerdict(summary, 0, 0);
            } },
    };
    for (const auto& demonstration : later) {
        LatticeScene scene;
        demonstration.show(scene.doc);
        const std::vector<COLORREF> shown = PixelsOf(scene.view, 800, 600);
        scene.Key(VK_UP);
        scene.Key(VK_OEM_PLUS);
        scene.Send(WM_MOUSEWHEEL, Wheel(WHEEL_DELTA), scene.At(0.5, 0.5));
        EXPECT_TRUE(PixelsOf(scene.view, 800, 600) == shown) << demonstration.name;
        const CPoint inSquare = scene.At(0.5, 0.5);
        EXPECT_EQ(scene.view.GetTipText(inSquare), PictureTipAt(scene.doc, inSquare, 800, 600, 96))
            << demonstration.name;
    }
}

} // namespace
