// File › Print in the program's window against the tests' own spooler (PrivateSpooler): what the
// status bar says once a print is over.
#include "platform/core/StandardIds.h"
#include "tests/support/PrivateSpooler.h"
#include "tests/support/RunningApp.h"

#include <QPrintDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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

} // namespace
