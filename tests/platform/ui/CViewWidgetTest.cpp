/*
 * Checks that a view whose drawing throws leaves the window as it was. A view in one colour is
 * shown and the window grabbed; then the view is told to fail, a repaint is requested, and a
 * second grab must equal the first. The draw and failure counters tell the test when a paint has
 * really happened.
 */
#include "platform/core/CView.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/ui/CViewWidget.h"

#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <new>

namespace {

// Paints its client area in one colour through a memory picture and, like the program's view,
// leaves the background to OnDraw; or fails as a paint does when memory for the picture runs out.
class ColourView : public CView {
public:
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnDraw(CDC* pDC) override
    {
        if (fail) {
            ++failures;
            throw std::bad_alloc();
        }
        CRect rect;
        GetClientRect(&rect);
        CDC memDC;
        memDC.CreateCompatibleDC(pDC);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
        CBitmap* old = memDC.SelectObject(&bitmap);
        memDC.FillSolidRect(0, 0, rect.Width(), rect.Height(), RGB(200, 30, 40));
        pDC->BitBlt(0, 0, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);
        // The bitmap is destroyed before memDC, so it must be deselected first.
        memDC.SelectObject(old);
        ++draws;
    }
    bool fail = false;
    int draws = 0;
    int failures = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourView, CView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(CViewWidget, AFailedPaintKeepsTheLastPictureAndRaisesNothing)
{
    QWidget window;
    auto view = std::make_unique<ColourView>();
    // Taken before the move, which leaves the pointer empty.
    ColourView& painted = *view;
    auto* widget = new CViewWidget(std::move(view), &window);
    widget->setGeometry(0, 0, 120, 80);
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.draws > 0; }));
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shown.pixelColor(60, 40), QColor(200, 30, 40));

    painted.fail = true;
    // This merely schedules a paint. The wait below runs the event loop, and without it the grabs
    // could match because nothing had been repainted.
    widget->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.failures > 0; }));
    EXPECT_EQ(window.screen()->grabWindow(window.winId()).toImage(), shown);
}

} // namespace
