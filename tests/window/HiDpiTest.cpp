// The window on a high-density screen (this program runs with QT_SCALE_FACTOR at 2 and at 1.5):
// the view shows its picture composed in device pixels, the same picture an export at that scale
// makes.
#include "engine/Commands.h"
#include "render/Painters.h"
#include "tests/support/PrintQtValues.h"
#include "tests/support/RunningApp.h"

#include <QFrame>
#include <QHelpEvent>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class HiDpiTest : public RunningApp {
protected:
    void SetUp() override
    {
        RunningApp::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ratio = window->devicePixelRatio();
        ASSERT_GT(ratio, 1.0);
    }

    QFrame* View() const { return qobject_cast<QFrame*>(window->centralWidget()); }

    // The whole device pixels of the window that the view covers, as the screen shows them.
    QImage ViewOnScreen() const
    {
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPointF topLeft = QPointF(View()->mapTo(window, QPoint(0, 0))) * ratio;
        const QPointF bottomRight = topLeft + QPointF(View()->width(), View()->height()) * ratio;
        const QPoint first(int(std::ceil(topLeft.x())), int(std::ceil(topLeft.y())));
        const QPoint last(int(std::floor(bottomRight.x())) - 1, int(std::floor(bottomRight.y())) - 1);
        return shown.copy(QRect(first, last));
    }

    // What the program, run on its own without a high-density screen, writes for `--run task
    // --seed 7 --export` at the screen's scale and this window size.
    QImage ExportAtTheScreensScale(const QString& task, QSize size) const
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("picture.png");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_SCALE_FACTOR");
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("DAPPLIX"),
            { "--run", task, "--seed", "7", "--export", path, "--size",
                QString("%1x%2").arg(size.width()).arg(size.height()), "--scale", QString::number(ratio) });
        EXPECT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    double ratio = 1;
};

TEST_F(HiDpiTest, TheViewShowsTheSamePixelsAsAnExportAtTheScreensScale)
{
    Document()->SetClock([] { return std::uint64_t { 7 }; });
    for (const auto& [command, task] :
        { std::pair { ID_TASK_RANDOM_TEST, "random" }, { ID_TASK_LASVEGAS, "lasvegas" } }) {
        frame->OnCommand(command);
        const QSize client = View()->contentsRect().size();
        const QImage exported = ExportAtTheScreensScale(task, client);
        ASSERT_EQ(exported.size(), client * ratio);
        const QImage shown = ViewOnScreen();
        bool found = false;
        for (int y = 0; y + exported.height() <= shown.height() && !found; ++y)
            for (int x = 0; x + exported.width() <= shown.width() && !found; ++x)
                found = shown.copy(QRect(QPoint(x, y), exported.size())) == exported;
        EXPECT_TRUE(found) << command << ": the export is nowhere in the view";
    }
}

// The frame's line and the picture share the view's device pixels between them: from each side's
// edge the line, a device pixel or two deep, then the picture, never the window colour between
// (at 1.5 a pixel is a device pixel and a half, so one side's line is one device pixel deeper).
TEST_F(HiDpiTest, TheFrameAndThePictureFillTheViewToTheDevicePixel)
{
    const QImage shown = ViewOnScreen();
    const QRgb line = shown.pixel(0, shown.height() / 2);
    QRect picture;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != line)
                picture |= QRect(x, y, 1, 1);
    ASSERT_EQ(picture.size(), View()->contentsRect().size() * ratio)
        << "picture " << picture.width() << "x" << picture.height() << " in a view of " << shown.width() << "x"
        << shown.height() << " device pixels";
    const QMargins depth(
        picture.left(), picture.top(), shown.width() - 1 - picture.right(), shown.height() - 1 - picture.bottom());
    for (const int side : { depth.left(), depth.top(), depth.right(), depth.bottom() }) {
        EXPECT_GE(side, 1);
        EXPECT_LE(side, int(std::ceil(ratio)));
    }
    EXPECT_LE(std::abs(depth.left() - depth.right()), 1);
    EXPECT_LE(std::abs(depth.top() - depth.bottom()), 1);
    for (const QPoint inside :
        { QPoint(picture.left(), picture.center().y()), QPoint(picture.center().x(), picture.top()),
            QPoint(picture.right(), picture.center().y()), QPoint(picture.center().x(), picture.bottom()) })
        EXPECT_NE(QColor(shown.pixel(inside)), View()->palette().window().color()) << inside.x() << "," << inside.y();
}

// On a screen this small at this scale (the tests' screen is 1280 x 800 device pixels) every dialog
// still fits on it whole, its buttons with it, also once it has grown (the print dialog's options
// shown); one smaller than the screen stays over the window.
TEST_F(HiDpiTest, EveryDialogFitsOnTheScreen)
{
    struct Case {
        UINT command;
        bool overTheWindow;
        const char* grow = nullptr; // the print dialog's button that shows more of it
    };
    const Case cases[] = {
        { ID_FILE_OPEN, false },
        { ID_FILE_SAVE_AS, false },
        { ID_FILE_PRINT, true },
        { ID_FILE_PRINT, false, "&Options >>" },
        { ID_FILE_PRINT_PREVIEW, false },
        { ID_FILE_PRINT_SETUP, true },
        { ID_APP_ABOUT, true },
        { ID_TASK_SEED, true },
    };
    for (const Case& c : cases) {
        QRect placed, room;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            if (c.grow) {
                const QString text = QCoreApplication::translate("QPrintDialog", c.grow);
                for (auto* button : modal->findChildren<QPushButton*>())
                    if (button->text() == text)
                        button->click();
                QCoreApplication::processEvents();
            }
            placed = modal->frameGeometry();
            room = modal->screen()->availableGeometry();
            modal->close();
        });
        frame->OnCommand(c.command);
        ASSERT_FALSE(placed.isEmpty()) << c.command << ": no dialog";
        EXPECT_TRUE(room.contains(placed))
            << c.command << (c.grow ? " grown" : "") << ": " << placed.x() << "," << placed.y() << " " << placed.width()
            << "x" << placed.height() << " on a screen of " << room.width() << "x" << room.height();
        if (c.overTheWindow) {
            QRect centred(QPoint(), placed.size());
            centred.moveCenter(window->frameGeometry().center());
            centred.moveTo(std::clamp(centred.left(), room.left(), room.right() + 1 - centred.width()),
                std::clamp(centred.top(), room.top(), room.bottom() + 1 - centred.height()));
            EXPECT_LE((placed.topLeft() - centred.topLeft()).manhattanLength(), 4)
                << c.command << ": at " << placed.x() << "," << placed.y() << ", not over the window at " << centred.x()
                << "," << centred.y();
        }
    }
}

// The mouse is at a point of the window; the view's picture and its geometry are in device pixels.
TEST_F(HiDpiTest, AToolTipNamesTheCircleUnderTheMouse)
{
    frame->OnCommand(ID_TASK_LASVEGAS);
    const QRect client = View()->contentsRect();
    const QSize pixels = client.size() * ratio;
    const GridLayout layout = GridLayoutOf(pixels.width(), pixels.height());
    for (const auto& [row, column] : { std::pair { 0, 0 }, { 3, 7 }, { 9, 9 } }) {
        const CRect circle = GridCircle(layout, row, column);
        const QPoint pos
            = client.topLeft() + QPoint(circle.left + circle.right, circle.top + circle.bottom) / (2 * ratio);
        QHelpEvent event(QEvent::ToolTip, pos, View()->mapToGlobal(pos));
        QApplication::sendEvent(View(), &event);
        const QString colour = Document()->Cell(row, column) ? "青色" : "红色";
        EXPECT_EQ(QToolTip::text(), QString("第 %1 行，第 %2 列：%3").arg(row + 1).arg(column + 1).arg(colour));
    }
}

} // namespace
