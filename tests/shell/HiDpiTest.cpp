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
#include <QTemporaryDir>
#include <QToolTip>

#include <gtest/gtest.h>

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
        const QPixmap shown = View()->grab(View()->contentsRect());
        ASSERT_EQ(shown.size(), client * ratio);
        const QImage exported = ExportAtTheScreensScale(task, client);
        ASSERT_EQ(exported.size(), client * ratio);
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_RGB32), exported) << command;
    }
}

// Where the frame's line and the picture meet inside a device pixel, the window colour fills the
// gap: across each side of the view's edge the device pixels are the frame's line, the window
// colour and the picture, none left unpainted (black), and the line shows on all four sides.
TEST_F(HiDpiTest, TheViewsEdgeHasItsLineOnEverySideAndNoUnpaintedPixel)
{
    const QImage shown = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor line = shown.pixelColor(0, shown.height() / 2);
    const int depth = int(std::ceil(View()->frameWidth() * ratio)) + 2;
    const int w = shown.width(), h = shown.height();
    struct Side {
        const char* name;
        QPoint outer; // the edge's outermost device pixel, half-way along the side
        QPoint inward;
    };
    for (const Side& side : { Side { "left", { 0, h / 2 }, { 1, 0 } }, Side { "top", { w / 2, 0 }, { 0, 1 } },
             Side { "right", { w - 1, h / 2 }, { -1, 0 } }, Side { "bottom", { w / 2, h - 1 }, { 0, -1 } } }) {
        bool lineShown = false;
        for (int i = 0; i < depth; ++i) {
            const QColor pixel = shown.pixelColor(side.outer + side.inward * i);
            EXPECT_NE(pixel, QColor(Qt::black)) << side.name << " " << i;
            lineShown = lineShown || pixel == line;
        }
        EXPECT_TRUE(lineShown) << side.name;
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
