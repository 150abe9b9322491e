// File › Print in the program's window against the tests' own spooler (PrivateSpooler): what the
// status bar says once a print is over, and the picture a print fitted to the page puts there.
#include "engine/Commands.h"
#include "platform/core/StandardIds.h"
#include "tests/support/NetworkPath.h"
#include "tests/support/PrintedPage.h"
#include "tests/support/PrivateSpooler.h"
#include "tests/support/RunningApp.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QPrintDialog>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

class WindowPrinting : public RunningApp {
protected:
    void SetUp() override
    {
        if (const std::string why = PrivateSpooler::WhyNot(); !why.empty())
            GTEST_SKIP() << "no private spooler: " << why;
        ASSERT_TRUE(spooler.StartForThisProcess());
        RunningApp::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
    }

    // File › Print, its dialog accepted once whileOpen ran; what the status bar says once it is over.
    QString PrintFromTheMenu(const std::function<void()>& whileOpen)
    {
        bool dialogShown = false;
        auto* poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, &dialogShown, &whileOpen] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                poll->deleteLater();
                dialogShown = true;
                whileOpen();
                dialog->accept();
            }
        });
        poll->start();
        const QString before = MessagePane();
        testing::internal::CaptureStderr();
        frame->GetCommandAction(ID_FILE_PRINT)->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogShown && MessagePane() != before; }, 30000));
        said = testing::internal::GetCapturedStderr();
        return MessagePane();
    }
    QString MessagePane() const { return frame->GetStatusBar().GetPaneText(0); }

    PrivateSpooler spooler;
    std::string said;
};

// Each print's outcome replaces the one before: a refusal or a spooler gone never leaves "Sent to
// the printer ..." standing behind its message.
TEST_F(WindowPrinting, TheStatusBarSaysWhatTheLastPrintDid)
{
    struct Case {
        const char* what;
        std::function<bool()> before;
        std::function<void()> whileOpen;
        QString says;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        { "taken", [] { return true; }, nothing, "Sent to the printer PDF as job 1." },
        { "refused", [&] { return spooler.Run("cupsreject", { "PDF" }); }, nothing,
            "The printer PDF did not take the job: " },
        { "taken again", [&] { return spooler.Run("cupsaccept", { "PDF" }); }, nothing,
            "Sent to the printer PDF as job 2." },
        { "spooler gone", [] { return true; }, [&] { spooler.Stop(); },
            "The printer PDF did not take the job: the print spooler at " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.before());
        const QString pane = PrintFromTheMenu(c.whileOpen);
        EXPECT_TRUE(pane.startsWith(c.says)) << pane.toStdString() << "\n" << said;
    }
}

// Once the spooler has gone, File › Print writes the PDF beside the document, as where no spooler
// ran from the start, not into the home folder.
TEST_F(WindowPrinting, WithTheSpoolerGoneThePrintGoesBesideTheDocument)
{
    const QTemporaryDir folder;
    const QString document = folder.filePath("notes.txt");
    QFile(document).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Restart({ document }));
    EXPECT_TRUE(PrintFromTheMenu([] {}).startsWith("Sent to the printer PDF as job 1.")) << said;
    spooler.Stop();
    const QString pane = PrintFromTheMenu([] {});
    EXPECT_EQ(pane, "Printed to " + document + ".pdf") << said;
    EXPECT_TRUE(QFile::exists(document + ".pdf"));
}

// Over a network the spooler's answers come in pieces, each read until the whole answer has come.
TEST_F(WindowPrinting, PrintsOnASpoolerReachedOverANetwork)
{
    const NetworkPath network(spooler.Socket());
    ASSERT_FALSE(network.Address().isEmpty());
    qputenv("CUPS_SERVER", network.Address().toLocal8Bit());
    EXPECT_EQ(PrintFromTheMenu([] {}), QString("Sent to the printer PDF as job 1.")) << said;
    ASSERT_EQ(spooler.Jobs().size(), 1u);
}

// A spooler that answers the program's first question and is then silent on every new connection
// costs one deadline: the print library's own questions, in making the printer, end by it too.
TEST_F(WindowPrinting, ASpoolerThatFallsSilentCostsTheWindowOneDeadline)
{
    const NetworkPath network(spooler.Socket(), {}, 1);
    ASSERT_FALSE(network.Address().isEmpty());
    qputenv("CUPS_SERVER", network.Address().toLocal8Bit());
    qputenv("DAPPLIX_SPOOLER_WAIT_MS", "1500");
    bool dialogShown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&dialogShown] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    poll.start(20);
    QElapsedTimer took;
    took.start();
    frame->GetCommandAction(ID_FILE_PRINT)->trigger();
    const qint64 milliseconds = took.elapsed();
    qunsetenv("DAPPLIX_SPOOLER_WAIT_MS");
    EXPECT_LT(milliseconds, 1500 + 2000);
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(MessagePane(), "The print spooler at " + network.Address() + " did not answer within 1.5 seconds.");
}

// The picture composed by the window's view at width x height pixels and logPixelsY pixels per
// inch, as a view of that size on a screen of that density draws it.
QImage ComposedPicture(CDapplixDoc& document, int width, int height, int logPixelsY)
{
    CDapplixView composer;
    document.AddView(&composer);
    composer.SetClientSize(width, height);
    composer.SetDpiForWindow(UINT(logPixelsY));
    CDC memDC;
    memDC.CreateSurface(logPixelsY);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&memDC, width, height);
    CBitmap* old = memDC.SelectObject(&bitmap);
    composer.DrawPicture(&memDC, width, height);
    memDC.SelectObject(old);
    document.RemoveView(&composer);
    BITMAP bits;
    bitmap.GetBitmap(&bits);
    return QImage(
        static_cast<const uchar*>(bits.bmBits), bits.bmWidth, bits.bmHeight, bits.bmWidthBytes, QImage::Format_RGB32)
        .copy();
}

// Fitted to the page in the print dialog's options, the picture fills the printable area (the
// whole A4 paper of the default queue, which declares no margins) at the printer's 300 pixels per
// inch, composed there rather than enlarged; the next print keeps the choice, and the default
// choice puts the window's own pixels at the corner.
TEST_F(WindowPrinting, APrintFittedToThePageIsComposedAtThePrintersResolution)
{
    Document()->ChooseSeed(5);
    frame->OnCommand(ID_TASK_RANDOM_TEST);
    const QTemporaryDir scratch;
    const auto printedPage = [&] {
        const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
        return jobs.empty() ? PrintedPage(QString(), scratch.path())
                            : PrintedPage(spooler.DocumentOf(jobs.back().id), scratch.path());
    };
    const auto choose = [](const char* size) {
        auto* dialog = QApplication::activeModalWidget();
        auto* button = dialog ? dialog->findChild<QRadioButton*>(size) : nullptr;
        ASSERT_NE(button, nullptr) << size;
        button->click();
    };

    EXPECT_TRUE(PrintFromTheMenu([&] { choose("fitToPage"); }).startsWith("Sent to the printer PDF")) << said;
    const PrintedPage fitted = printedPage();
    const QSize a4At300(std::lround(fitted.paper.width() * 300 / 72), std::lround(fitted.paper.height() * 300 / 72));
    EXPECT_EQ(a4At300, QSize(2479, 3508));
    ASSERT_EQ(fitted.images.size(), 1u);
    EXPECT_EQ(fitted.images[0].ppi, 300);
    EXPECT_EQ(fitted.images[0].size, a4At300);
    EXPECT_EQ(fitted.inkCorner, QPoint(0, 0));
    EXPECT_EQ(fitted.picture.convertToFormat(QImage::Format_RGB32),
        ComposedPicture(*Document(), a4At300.width(), a4At300.height(), 300));

    bool fitChecked = false;
    PrintFromTheMenu([&] {
        auto* fit = QApplication::activeModalWidget()->findChild<QRadioButton*>("fitToPage");
        fitChecked = fit && fit->isChecked();
    });
    EXPECT_TRUE(fitChecked) << "the choice was not kept for the next print";
    EXPECT_EQ(printedPage().images.at(0).size, a4At300);

    PrintFromTheMenu([&] { choose("actualPixels"); });
    const QSize client = qobject_cast<QFrame*>(window->centralWidget())->contentsRect().size();
    EXPECT_EQ(printedPage().images.at(0).size, client);
}

// While the picture's tab is shown, each Alt key of the dialog reaches one part: a key shared with
// the dialog's own fields only moves the focus between them and never chooses the picture's size.
TEST_F(WindowPrinting, ThePictureTabsKeysAreTheirOwnInThePrintDialog)
{
    std::map<QString, QStringList> partsByKey;
    PrintFromTheMenu([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* fit = dialog->findChild<QRadioButton*>("fitToPage");
        ASSERT_NE(fit, nullptr);
        QWidget* page = fit->parentWidget();
        const auto shownWithThePage = [&](const QWidget* part) {
            for (const QWidget* w = part; w && w != dialog; w = w->parentWidget())
                if (qobject_cast<QStackedWidget*>(w->parentWidget()) && w != page)
                    return false;
            return true;
        };
        const auto add = [&](const QWidget* part, const QString& text) {
            const QString key = QKeySequence::mnemonic(text).toString();
            if (!key.isEmpty() && shownWithThePage(part))
                partsByKey[key] << text;
        };
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            add(button, button->text());
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy())
                add(label, label->text());
    });
    ASSERT_FALSE(partsByKey.empty());
    for (const auto& [key, parts] : partsByKey)
        EXPECT_EQ(parts.size(), 1) << key.toStdString() << ": " << parts.join(" | ").toStdString();
}

} // namespace
