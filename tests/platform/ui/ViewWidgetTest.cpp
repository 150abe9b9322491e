/*
 * Exercises a ViewWidget as the bridge between Qt and the view it owns: paints, tool tips,
 * accessible texts, mouse and keys. Each case hands a test view to the widget through a unique_ptr
 * and keeps a plain pointer or reference to it, to steer what it answers and to read what reached
 * it. The widget is a child of a plain window, which deletes it and so ends the view too. Results
 * are read back from the Qt side, as screen pixels, tip text or accessible text, or from the list
 * of messages the view heard.
 */
#include "platform/ui/ViewWidget.h"
#include "platform/core/CView.h"
#include "platform/gdi/CDC.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrintQtValues.h"
#include "tests/support/TwoColourView.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A TwoColourView's widget, 120 x 80 at the top-left of a window, shown and painted once.
class ViewWidgetPainting : public ::testing::Test {
protected:
    // Its assertions leave this helper alone, not the test calling it, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop there too.
    void ShowPainted(QSize windowSize)
    {
        // No layout ties the widget to the window, so a larger window leaves bare room to the
        // right and below.
        widget->setGeometry(0, 0, 120, 80);
        window.resize(windowSize);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // An exposed window does not yet prove that the view has drawn; without this wait a test
        // could set fail before there is a picture to keep.
        ASSERT_TRUE(QTest::qWaitFor([&] { return painted.draws > 0; }));
    }
    // Reads the pixels already on screen. QWidget::grab would render the widget again, and with a
    // failing view that would test another paint than the one meant.
    QImage Shown() { return window.screen()->grabWindow(window.winId()).toImage(); }

    QWidget window;
    TwoColourView& painted = *new TwoColourView;
    // Takes ownership of the view that painted refers to, so painted must be declared first and is
    // valid just as long as the widget lives.
    ViewWidget* widget = new ViewWidget(std::unique_ptr<CView>(&painted), &window);
};

TEST_F(ViewWidgetPainting, AFailedPaintKeepsTheLastPictureAndRaisesNothing)
{
    ASSERT_NO_FATAL_FAILURE(ShowPainted(QSize(120, 80)));
    const QImage shown = Shown();
    // Makes sure a real picture was there before the failure; two equal blank images would
    // otherwise pass the comparison at the end.
    ASSERT_EQ(shown.pixelColor(60, 40), TwoColourView::Expected(60, 120));

    painted.fail = true;
    widget->update();
    // Waits for a failure to be counted: an unchanged picture proves nothing until a paint has
    // been tried and has failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.failures > 0; }));
    EXPECT_EQ(Shown(), shown);
}

TEST_F(ViewWidgetPainting, AFailedPaintAfterAResizeShowsTheLastPictureOnTheWindowColour)
{
    // The window is already as large as the widget will become, so the widget alone changes size
    // later.
    ASSERT_NO_FATAL_FAILURE(ShowPainted(QSize(160, 100)));

    painted.fail = true;
    // Growing the widget brings on the paint by itself, so no update() is called here.
    widget->setGeometry(0, 0, 160, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.failures > 0; }));
    QApplication::processEvents();
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(60, 40), TwoColourView::Expected(60, 120));
    // The last pixel of the old 120 x 80 picture: it has to stay where it was.
    EXPECT_EQ(shown.pixelColor(119, 79), TwoColourView::Expected(119, 120));
    // These three points lie right of, below and diagonally beyond the old picture. One stretched
    // to 160 x 100 would cover them all.
    EXPECT_EQ(shown.pixelColor(140, 40), widget->palette().window().color());
    EXPECT_EQ(shown.pixelColor(60, 90), widget->palette().window().color());
    EXPECT_EQ(shown.pixelColor(159, 99), widget->palette().window().color());
}

// Says which point of its client area a tool tip asks about, and what it shows in words.
class TalkingView : public CView {
public:
    void OnDraw(CDC*) override {}
    CString GetTipText(CPoint point) const override
    {
        CString tip;
        // From x = 50 on the text stays empty, which stands for having no tip to show.
        if (point.x < 50)
            tip.Format(u"%d,%d", point.x, point.y);
        return tip;
    }
    CString GetAccessibleName() const override { return name; }
    CString GetAccessibleDescription() const override { return u"说明"; }
    // Public, so that a test can change the name while the widget is in use.
    CString name = u"标题";
};

struct TalkingWidget : ::testing::Test {
    // No ASSERT_ can stand in a constructor, so a test that needs the window exposed waits for it
    // itself.
    TalkingWidget()
    {
        auto owned = std::make_unique<TalkingView>();
        // Must be read before the move below, which leaves owned empty.
        view = owned.get();
        widget = new ViewWidget(std::move(owned), &window);
        widget->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A panel frame is as thick as its line, so the client area starts at (2, 2) of the
        // widget.
        widget->setLineWidth(2);
        widget->setGeometry(0, 0, 120, 80);
        window.resize(120, 80);
        window.show();
    }
    // The tool tip shown after the mouse rests at pos of the widget; empty for none.
    QString TipAt(QPoint pos)
    {
        // A tip left from an earlier point would be taken for the answer to this one, and hiding
        // may be delayed, hence the wait.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QHelpEvent event(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
        // sendEvent returns after the widget has handled the event, so the tip can be read at
        // once.
        QApplication::sendEvent(widget, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    QWidget window;
    TalkingView* view = nullptr;
    ViewWidget* widget = nullptr;
};

TEST_F(TalkingWidget, AToolTipAsksTheViewAboutThePointOfItsClientArea)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The frame's 2 pixels come off each coordinate: (32, 22) becomes 30,20, and the first client
    // pixel (2, 2) becomes 0,0.
    EXPECT_EQ(TipAt(QPoint(32, 22)), "30,20");
    EXPECT_EQ(TipAt(QPoint(2, 2)), "0,0");
    EXPECT_EQ(TipAt(QPoint(1, 40)), "");  // the frame
    EXPECT_EQ(TipAt(QPoint(90, 40)), ""); // the view has nothing to say there
}

TEST_F(TalkingWidget, AssistiveTechnologyHearsTheViewsNameAndDescription)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "标题");
    EXPECT_EQ(accessible->text(QAccessible::Description), "说明");
    // Nobody tells the widget of the change, so the next query passes if the name is asked of the
    // view each time and fails if it was copied at the start.
    view->name = u"新标题";
    EXPECT_EQ(accessible->text(QAccessible::Name), "新标题");
}

// Writes down the mouse and key messages it gets, as a view that reads them does.
class ListeningView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnLButtonDown(UINT keys, CPoint point) { Heard("down", keys, point); }
    void OnMouseMove(UINT keys, CPoint point) { Heard("move", keys, point); }
    void OnLButtonUp(UINT keys, CPoint point) { Heard("up", keys, point); }
    // The point is expected in client coordinates here too, like that of the other mouse messages.
    BOOL OnMouseWheel(UINT keys, short turn, CPoint point)
    {
        Heard(QString("wheel %1").arg(turn), keys, point);
        return TRUE;
    }
    void OnKeyDown(UINT key, UINT, UINT) { heard << QString("key %1").arg(key); }
    QStringList heard;
    DECLARE_MESSAGE_MAP()

private:
    void Heard(const QString& what, UINT keys, CPoint point)
    {
        // Gives for example "down 5 10,20". The text in what must hold no % marker of its own, or
        // the following arg would fill that instead.
        heard << QString("%1 %2 %3,%4").arg(what).arg(keys).arg(point.x).arg(point.y);
    }
};

// The handlers above override nothing and are reached through these entries. A right button or a
// character has no entry, so it leaves nothing in heard.
BEGIN_MESSAGE_MAP(ListeningView, CView)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// The points are the client area's, inside the frame, in device pixels.
TEST(ViewWidgetInput, TheMouseAndTheKeysReachTheViewAsItsMessages)
{
    QWidget window;
    auto owned = std::make_unique<ListeningView>();
    ListeningView& view = *owned;
    auto* widget = new ViewWidget(std::move(owned), &window);
    widget->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    widget->setLineWidth(2);
    widget->setGeometry(0, 0, 120, 80);
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int ratio = static_cast<int>(widget->devicePixelRatio());

    // The keys are a sum of flags: left button 1 and Shift 4 make 5. The move then has 1 for the
    // button still held, and the release 0.
    QTest::mousePress(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 22));
    QTest::mouseMove(widget, QPoint(40, 30));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(50, 32));
    // Not in the expected list: a right press must not arrive as a left one.
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, QPoint(50, 32));
    // One notch towards the user, -120, with Ctrl held, whose flag is 8.
    QWheelEvent wheel(QPointF(30, 20), widget->mapToGlobal(QPointF(30, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Home);
    QTest::keyClick(widget, Qt::Key_Plus);
    // The keypad modifier decides the code: this minus is expected as VK_SUBTRACT, while the plus
    // above without it is VK_OEM_PLUS.
    QTest::keyClick(widget, Qt::Key_Minus, Qt::KeypadModifier);
    // Also missing from the expected list: the letter must not come through as a key-down message.
    QTest::keyClick(widget, Qt::Key_A);

    // Takes off the frame, then scales to device pixels: at a ratio of 2, (12, 22) gives "20,40".
    const auto at = [&](int x, int y) { return QString("%1,%2").arg((x - 2) * ratio).arg((y - 2) * ratio); };
    // Comparing the whole list checks the order too, and makes any additional message a failure.
    EXPECT_EQ(view.heard,
        (QStringList { "down 5 " + at(12, 22), "move 1 " + at(40, 30), "up 0 " + at(50, 32),
            "wheel -120 8 " + at(30, 20), QString("key %1").arg(VK_HOME), QString("key %1").arg(VK_OEM_PLUS),
            QString("key %1").arg(VK_SUBTRACT) }));
}

} // namespace
