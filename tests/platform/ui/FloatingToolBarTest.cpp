// The frame a tool bar floats in, and the drags that float and dock the bar: a main window of the
// test's own, with a view in its middle and a bar of eight buttons in three groups docked on top.
#include "platform/ui/FloatingToolBar.h"
#include "tests/support/PrintQString.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QRubberBand>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

class FloatingToolBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.setCentralWidget(view);
        bar->setWindowTitle("工具栏");
        bar->setIconSize(QSize(16, 15));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        QPixmap image(bar->iconSize());
        image.fill(Qt::darkBlue);
        for (int button = 0; button < 8; ++button) {
            if (button == 3 || button == 6)
                bar->addSeparator();
            bar->addAction(QIcon(image), QString("button %1").arg(button));
        }
        window.addToolBar(Qt::TopToolBarArea, bar);
        floating = new FloatingToolBar(bar);
        window.resize(640, 480);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Floats the bar with its frame over the middle of the view.
    void Float() const
    {
        floating->Float(view->mapToGlobal(view->rect().center()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    }
    QList<QToolButton*> FloatingButtons() const
    {
        QList<QToolButton*> buttons = floating->findChildren<QToolButton*>();
        buttons.removeIf([](QToolButton* button) { return !button->defaultAction(); });
        return buttons;
    }
    // How many of the floating bar's buttons stand in each row, top row first.
    std::vector<int> ButtonsPerRow() const
    {
        std::map<int, int> rows;
        for (QToolButton* button : FloatingButtons())
            ++rows[button->y()];
        std::vector<int> counts;
        for (const auto& [top, count] : rows)
            counts.push_back(count);
        return counts;
    }
    // A point of the docked bar that is no button: its grip.
    QPoint Grip() const
    {
        const QPoint grip(2, bar->height() / 2);
        EXPECT_EQ(bar->childAt(grip), nullptr);
        return grip;
    }
    // Drags the docked bar by its grip until the mouse is at globalPos, where during runs, and
    // lets go there.
    void DragBarTo(const QPoint& globalPos, const std::function<void()>& during = {}) const
    {
        const QPoint grip = Grip();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, bar->mapFromGlobal(globalPos));
        if (during)
            during();
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(globalPos));
    }
    // A point just inside the view on the side of area, in the main window.
    QPoint EdgeOfTheView(Qt::ToolBarArea area) const
    {
        const QRect inner = view->geometry();
        const QPoint center = inner.center();
        return area == Qt::LeftToolBarArea  ? QPoint(inner.left() + 2, center.y())
            : area == Qt::RightToolBarArea  ? QPoint(inner.right() - 2, center.y())
            : area == Qt::BottomToolBarArea ? QPoint(center.x(), inner.bottom() - 2)
                                            : QPoint(center.x(), inner.top() + 2);
    }
    // Drags the floating bar by its caption until the mouse is at globalPos, and lets go there.
    void DragCaptionTo(const QPoint& globalPos) const
    {
        QTest::mousePress(floating, Qt::LeftButton, {}, floating->CaptionRect().center());
        QTest::mouseMove(floating, floating->mapFromGlobal(globalPos));
        QTest::mouseRelease(floating, Qt::LeftButton, {}, floating->mapFromGlobal(globalPos));
    }

    QMainWindow window;
    QWidget* view = new QWidget;
    QToolBar* bar = new QToolBar(&window);
    FloatingToolBar* floating = nullptr;
};

// The docked bar is taken by its grip, the part that is no button, and let go over the view: it
// floats there in its own frame, with its caption under the mouse. Qt never drags it itself.
TEST_F(FloatingToolBarTest, DockedBarDraggedOverTheViewFloatsThere)
{
    const QPoint target = view->mapToGlobal(view->rect().center());
    DragBarTo(target);
    EXPECT_TRUE(floating->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->isFloating());
    EXPECT_TRUE(floating->isWindow());
    EXPECT_TRUE(floating->CaptionRect().contains(floating->mapFromGlobal(target)));
    EXPECT_EQ(ButtonsPerRow(), std::vector<int> { 8 });
}

// While the bar is dragged an outline shows where it goes: along the edge under the mouse, or the
// floating frame; let go on an edge, the bar docks there.
TEST_F(FloatingToolBarTest, DockedBarDraggedToAnEdgeDocksThere)
{
    for (Qt::ToolBarArea area :
        { Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea }) {
        QCoreApplication::processEvents(); // the window lays out the last docking
        const QPoint edge = window.mapToGlobal(EdgeOfTheView(area));
        QRect outline;
        QRect inner;
        DragBarTo(edge, [&outline, &inner, this] {
            auto* band = window.findChild<QRubberBand*>();
            outline = band && band->isVisible() ? band->geometry() : QRect();
            inner = view->geometry();
        });
        EXPECT_FALSE(floating->isVisible()) << area;
        EXPECT_TRUE(bar->isVisible()) << area;
        EXPECT_EQ(window.toolBarArea(bar), area);
        ASSERT_FALSE(outline.isEmpty()) << area;
        const bool across = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
        EXPECT_EQ(across ? outline.width() : outline.height(), across ? inner.width() : inner.height()) << area;
        EXPECT_TRUE(outline.contains(window.mapFromGlobal(edge))) << area;
    }
    EXPECT_FALSE(window.findChild<QRubberBand*>()->isVisible());
}

// A click on the grip, or a move shorter than a drag, leaves the bar where it is.
// The floating bar is a palette of the main window: it takes neither the activation nor the
// focus, so the main window's title stays active.
TEST_F(FloatingToolBarTest, FloatingLeavesTheMainWindowActive)
{
    Float();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_TRUE(window.isActiveWindow());
}

TEST_F(FloatingToolBarTest, ClickOnTheGripLeavesTheBarDocked)
{
    const QPoint grip = Grip();
    QTest::mouseClick(bar, Qt::LeftButton, {}, grip);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(1, 1));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(1, 1));
    EXPECT_FALSE(floating->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea);
}

// 8 buttons in three groups: one row when wide, two rows of four, or one column when narrow; the
// frame's height follows so that no button is cut off.
TEST_F(FloatingToolBarTest, WrapsItsButtonsToTheWidth)
{
    Float();
    const QMargins margins = floating->contentsMargins();
    const int button = FloatingButtons().first()->width();
    const int separator = floating->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent);
    const int oneRow = floating->width();
    struct Case {
        int width;
        std::vector<int> rows;
    };
    const int fourAndASeparator = margins.left() + 4 * button + separator + margins.right();
    for (const Case& c :
        { Case { floating->minimumWidth(), std::vector<int>(8, 1) }, Case { fourAndASeparator, { 4, 4 } },
            Case { oneRow - 1, { 7, 1 } }, Case { oneRow, { 8 } }, Case { oneRow + 50, { 8 } } }) {
        floating->resize(c.width, floating->height());
        EXPECT_EQ(floating->width(), c.width);
        EXPECT_EQ(ButtonsPerRow(), c.rows) << c.width;
        int lowest = 0;
        for (QToolButton* shown : FloatingButtons()) {
            EXPECT_TRUE(floating->contentsRect().contains(shown->geometry())) << c.width;
            lowest = std::max(lowest, shown->geometry().bottom());
        }
        EXPECT_EQ(floating->height(), lowest + 1 + margins.bottom()) << c.width;
    }
    floating->resize(floating->minimumWidth(), 10);
    for (QToolButton* shown : FloatingButtons())
        EXPECT_EQ(shown->x(), margins.left());
}

// The user drags the frame's left or right edge; the other edge stays where it was.
TEST_F(FloatingToolBarTest, IsResizedByDraggingItsEdges)
{
    Float();
    const QRect start = floating->geometry();
    const int middle = start.height() / 2;
    QTest::mousePress(floating, Qt::LeftButton, {}, QPoint(start.width() - 1, middle));
    QTest::mouseMove(floating, QPoint(start.width() / 2, middle));
    QTest::mouseRelease(floating, Qt::LeftButton, {}, QPoint(start.width() / 2, middle));
    EXPECT_EQ(floating->geometry().left(), start.left());
    EXPECT_GT(ButtonsPerRow().size(), 1u);

    const QRect narrow = floating->geometry();
    QTest::mousePress(floating, Qt::LeftButton, {}, QPoint(0, middle));
    QTest::mouseMove(floating, QPoint(narrow.width() - start.width(), middle));
    QTest::mouseRelease(floating, Qt::LeftButton, {}, QPoint(narrow.width() - start.width(), middle));
    EXPECT_EQ(floating->geometry().right(), narrow.right());
    EXPECT_EQ(floating->width(), start.width());
    EXPECT_EQ(ButtonsPerRow(), std::vector<int> { 8 });
}

TEST_F(FloatingToolBarTest, DocksOnTheEdgeItIsDroppedOn)
{
    for (Qt::ToolBarArea area :
        { Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea }) {
        Float();
        const QPoint center = view->geometry().center();
        const QPoint edge = EdgeOfTheView(area);
        DragCaptionTo(window.mapToGlobal(center));
        EXPECT_TRUE(floating->isVisible()) << area;
        DragCaptionTo(window.mapToGlobal(edge));
        EXPECT_FALSE(floating->isVisible()) << area;
        EXPECT_TRUE(bar->isVisible()) << area;
        EXPECT_EQ(window.toolBarArea(bar), area);
    }
}

// A click on the caption of a bar that floats over an edge leaves it floating: only a drag docks it.
TEST_F(FloatingToolBarTest, ClickOnTheCaptionOverAnEdgeKeepsTheBarFloating)
{
    floating->resize(floating->minimumWidth(), 1);
    floating->Float(window.mapToGlobal(view->geometry().topLeft()));
    const QPoint caption = floating->CaptionRect().center();
    ASSERT_TRUE(view->rect().contains(view->mapFromGlobal(floating->mapToGlobal(caption))));
    QTest::mouseClick(floating, Qt::LeftButton, {}, caption);
    EXPECT_TRUE(floating->isVisible());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(FloatingToolBarTest, DoubleClickOnTheCaptionDocksTheBarWhereItWas)
{
    window.addToolBar(Qt::RightToolBarArea, bar);
    Float();
    EXPECT_FALSE(bar->isVisible());
    QTest::mouseDClick(floating, Qt::LeftButton, {}, floating->CaptionRect().center());
    EXPECT_FALSE(floating->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(window.toolBarArea(bar), Qt::RightToolBarArea);
}

} // namespace
