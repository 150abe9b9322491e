// Printing through a real spooler, the tests' own (PrivateSpooler): what reaches it, on which
// paper and at which resolution, and what the user hears when it refuses, stops or says nothing.
#include "platform/core/CDocument.h"
#include "platform/core/CPrintInfo.h"
#include "platform/core/FileName.h"
#include "platform/text/QtString.h"
#include "platform/ui/PrinterSetup.h"
#include "platform/ui/ViewWidget.h"
#include "tests/support/ErrorOrNone.h"
#include "tests/support/MessagesToStandardError.h"
#include "tests/support/PrintQtValues.h"
#include "tests/support/PrintedPage.h"
#include "tests/support/PrivateSpooler.h"
#include "tests/support/TwoColourView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocalServer>
#include <QPageSize>
#include <QPoint>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr int kWidth = 660;
constexpr int kHeight = 420;

// Every pixel of the printed picture is the view's.
bool HasTheViewsPixels(const QImage& picture)
{
    if (picture.size() != QSize(kWidth, kHeight))
        return false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) != TwoColourView::Expected(x, kWidth))
                return false;
    return true;
}

// Runs act on the first modal dialog of type T once it is shown, however many event-loop turns
// come before it.
template <class T>
void WhenShown(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}

class SpoolerPrinting : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = PrivateSpooler::WhyNot(); !why.empty())
            GTEST_SKIP() << "no private spooler: " << why;
        ASSERT_TRUE(spooler.StartForThisProcess());
        PrinterSetup::Reset();
        document.AddView(&view);
        window.resize(kWidth, kHeight);
        document.SetPathName(FromQString(folder.filePath("picture")), FALSE);
    }
    void TearDown() override
    {
        PrinterSetup::Reset();
        qunsetenv("DAPPLIX_SPOOLER_WAIT_MS");
    }

    // Prints as File › Print does (without its dialog when bDirect); whether a print was made,
    // and the messages it gave.
    std::pair<BOOL, std::string> PrintDocument(BOOL bDirect)
    {
        const MessagesToStandardError toStandardError;
        testing::internal::CaptureStderr();
        const BOOL bMade = view.PrintDocument(bDirect);
        return { bMade, testing::internal::GetCapturedStderr() };
    }
    PrintedPage Printed(const PrivateSpooler::Job& job) const
    {
        return PrintedPage(spooler.DocumentOf(job.id), scratch.path());
    }
    void ExpectNoFileWritten() const
    {
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    PrivateSpooler spooler;
    QTemporaryDir folder;
    QTemporaryDir scratch;
    CDocument document;
    ViewWidget window { std::make_unique<TwoColourView>(), nullptr };
    TwoColourView& view = static_cast<TwoColourView&>(*window.GetView());
};

// The default printer's queue says A4 and 300 dpi; the named one Letter and 150 dpi.
TEST_F(SpoolerPrinting, ADirectPrintIsOneLosslessJobOnThePrintersOwnPaperAtItsOwnResolution)
{
    struct Case {
        const char* printer; // none: the default
        const char* queue;
        QSizeF paper;
        int ppi;
    };
    const Case cases[] = {
        { nullptr, "PDF", QSizeF(595, 842), 300 },
        { "Letter", "Letter", QSizeF(612, 792), 150 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        PrinterSetup::Reset();
        const size_t jobsBefore = spooler.Jobs().size();
        if (c.printer) {
            ASSERT_EQ(ErrorOrNone(PrinterSetup::SelectPrinter(FromQString(c.printer))), "");
        }
        const auto [made, said] = PrintDocument(TRUE);
        EXPECT_TRUE(made) << said;
        EXPECT_THAT(said, HasSubstr(std::string("Sent to the printer ") + c.queue));

        const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
        ASSERT_EQ(jobs.size(), jobsBefore + 1);
        const PrivateSpooler::Job& job = jobs.back();
        EXPECT_EQ(job.queue, c.queue);
        EXPECT_EQ(job.title, "picture");
        EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
        const PrintedPage page = Printed(job);
        EXPECT_NEAR(page.paper.width(), c.paper.width(), 0.5);
        EXPECT_NEAR(page.paper.height(), c.paper.height(), 0.5);
        ASSERT_EQ(page.images.size(), 1u);
        EXPECT_NE(page.images[0].encoding, "jpeg");
        EXPECT_EQ(page.images[0].ppi, c.ppi);
        EXPECT_TRUE(HasTheViewsPixels(page.picture));
        // The queues declare no hardware margins: the picture starts at the paper's corner.
        EXPECT_EQ(page.inkCorner, QPoint(0, 0));
    }
    ExpectNoFileWritten();
}

TEST_F(SpoolerPrinting, APrinterThatRefusesJobsIsReportedAndNothingIsClaimed)
{
    ASSERT_TRUE(spooler.Run("cupsreject", { "PDF" }));
    const auto [made, said] = PrintDocument(TRUE);
    EXPECT_FALSE(made);
    EXPECT_THAT(said, HasSubstr("The printer PDF did not take the job: "));
    EXPECT_THAT(said, Not(HasSubstr("Sent to")));
    EXPECT_TRUE(spooler.Jobs().empty());
    ExpectNoFileWritten();
}

// With printers to choose from, a print never goes to a file just because none is the default
// (here the printer is left without one, as when the spooler names no default).
TEST_F(SpoolerPrinting, PrintersWithoutADefaultAreReportedAndNothingIsWritten)
{
    ASSERT_FALSE(PrinterSetup::Connect().names.empty());
    PrinterSetup::GetPrinter().setPrinterName(QString());
    const auto [made, said] = PrintDocument(TRUE);
    EXPECT_FALSE(made);
    EXPECT_THAT(said, HasSubstr("No printer is the default: name one with /pt, or choose one in the print dialog.\n"))
        << said;
    EXPECT_THAT(said, Not(HasSubstr("Printed to")));
    EXPECT_TRUE(spooler.Jobs().empty());
    ExpectNoFileWritten();
}

TEST_F(SpoolerPrinting, AStoppedPrinterKeepsTheJobAndSaysItWaits)
{
    ASSERT_TRUE(spooler.Run("cupsdisable", { "PDF" }));
    const auto [made, said] = PrintDocument(TRUE);
    EXPECT_TRUE(made);
    EXPECT_THAT(said, HasSubstr("the printer is stopped, so the job waits in its queue"));
    const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs(false);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_PENDING);
}

TEST_F(SpoolerPrinting, WithTheSchedulerStoppedAPrinterIsNotCalledMissing)
{
    spooler.Stop();
    const Result<void, std::string> selected = PrinterSetup::SelectPrinter(u"PDF");
    ASSERT_FALSE(selected.Succeeded());
    const std::string& said = selected.Error();
    EXPECT_THAT(said, HasSubstr("The printer PDF cannot be used: no print spooler is running at "));
    EXPECT_THAT(said, Not(HasSubstr("not installed")));
}

// A spooler that accepts the connection and never answers costs a bounded wait and a message
// naming it, however often it is asked.
TEST_F(SpoolerPrinting, ASpoolerThatNeverAnswersIsGivenUpWithAMessage)
{
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(scratch.filePath("silent.sock")));
    qputenv("CUPS_SERVER", silent.fullServerName().toLocal8Bit());
    qputenv("DAPPLIX_SPOOLER_WAIT_MS", "500");
    const std::string message
        = "The print spooler at " + silent.fullServerName().toStdString() + " did not answer within 0.5 seconds.";
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        const auto [made, said] = PrintDocument(TRUE);
        EXPECT_FALSE(made);
        EXPECT_THAT(said, HasSubstr(message));
    }
    ExpectNoFileWritten();
}

// The print dialog's printer list is the spooler's; the printer chosen there prints on its own paper.
TEST_F(SpoolerPrinting, ThePrintDialogPrintsOnThePrinterChosenThere)
{
    QStringList offered;
    WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        ASSERT_NE(printers, nullptr);
        for (int i = 0; i < printers->count(); ++i)
            offered << printers->itemText(i);
        printers->setCurrentIndex(printers->findText("Letter"));
        dialog->accept();
    });
    const auto [made, said] = PrintDocument(FALSE);
    EXPECT_TRUE(made) << said;
    EXPECT_TRUE(offered.contains("PDF") && offered.contains("Letter")) << offered.join(", ").toStdString();
    const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, "Letter");
    const PrintedPage page = Printed(jobs[0]);
    EXPECT_NEAR(page.paper.width(), 612, 0.5);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].ppi, 150);
    EXPECT_TRUE(HasTheViewsPixels(page.picture));
}

TEST_F(SpoolerPrinting, ASchedulerThatGoesAwayWhileThePrintDialogIsOpenIsReported)
{
    WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        spooler.Stop();
        dialog->accept();
    });
    const auto [made, said] = PrintDocument(FALSE);
    EXPECT_FALSE(made);
    EXPECT_THAT(said, HasSubstr("The printer PDF did not take the job: the print spooler at "));
    ExpectNoFileWritten();
}

// The preview's Print button closes the preview and prints as File › Print does: the print
// dialog, then a lossless job on the spooler.
TEST_F(SpoolerPrinting, ThePreviewsPrintButtonPrintsAsFilePrintDoes)
{
    bool dialogShown = false;
    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        QAction* print = nullptr;
        for (QAction* action : preview->findChildren<QAction*>())
            if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                print = action;
        ASSERT_NE(print, nullptr);
        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            dialogShown = true;
            dialog->accept();
        });
        print->trigger();
    });
    const MessagesToStandardError toStandardError;
    testing::internal::CaptureStderr();
    window.PrintPreview();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialogShown);
    const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
    ASSERT_EQ(jobs.size(), 1u) << said;
    EXPECT_EQ(jobs[0].title, "picture");
    const PrintedPage page = Printed(jobs[0]);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_NE(page.images[0].encoding, "jpeg");
    EXPECT_TRUE(HasTheViewsPixels(page.picture));
}

// Printed through the print dialog while the spooler is gone, the picture is a PDF file on a file's
// page (A4, upright, 1200 pixels per inch), not on the vanished queue's; once the spooler is back,
// that file no longer stands in for the printer.
TEST_F(SpoolerPrinting, APrintWhileTheSpoolerIsGoneLeavesThePrinterToItsReturn)
{
    ASSERT_EQ(ErrorOrNone(PrinterSetup::SelectPrinter(u"Letter")), "");
    PrinterSetup::GetPrinter().setPageOrientation(QPageLayout::Landscape);
    spooler.Stop();
    WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    auto [made, said] = PrintDocument(FALSE);
    EXPECT_TRUE(made) << said;
    const PrintedPage file(folder.filePath("picture.pdf"), scratch.path());
    EXPECT_NEAR(file.paper.width(), 595, 0.5);
    EXPECT_NEAR(file.paper.height(), 842, 0.5);
    ASSERT_EQ(file.images.size(), 1u);
    EXPECT_EQ(file.images[0].ppi, 1200);

    ASSERT_TRUE(spooler.Start());
    WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    std::tie(made, said) = PrintDocument(FALSE);
    EXPECT_TRUE(made) << said;
    const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
    ASSERT_EQ(jobs.size(), 1u) << said;
    EXPECT_EQ(jobs[0].queue, "Letter");
}

QAction* PrintButtonOf(QPrintPreviewDialog* preview)
{
    for (QAction* action : preview->findChildren<QAction*>())
        if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
            return action;
    return nullptr;
}

// A print dialog cancelled from the preview goes back to the preview, and prints nothing.
TEST_F(SpoolerPrinting, APrintDialogCancelledFromThePreviewGoesBackToIt)
{
    bool previewStayed = false;
    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
        QAction* print = PrintButtonOf(preview);
        ASSERT_NE(print, nullptr);
        print->trigger();
        previewStayed = preview->isVisible();
        preview->reject();
    });
    window.PrintPreview();
    EXPECT_TRUE(previewStayed);
    EXPECT_TRUE(spooler.Jobs().empty());
}

} // namespace

namespace {

// The printer chosen in Print Setup brings its paper, and Print uses it: one choice for all.
TEST_F(SpoolerPrinting, PrintSetupChoosesThePrinterThatPrintThenUses)
{
    int paperShown = -1;
    WhenShown<QDialog>([&](QDialog* setup) {
        auto* printers = setup->findChild<QComboBox*>("printers");
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->findText("Letter"));
        paperShown = setup->findChild<QComboBox*>("papers")->currentData().toInt();
        setup->accept();
    });
    ASSERT_TRUE(PrinterSetup::DoPrintSetup(nullptr));
    EXPECT_EQ(paperShown, int(QPageSize::Letter));

    QString printerShown;
    WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        printerShown = dialog->findChild<QComboBox*>("printers")->currentText();
        dialog->accept();
    });
    const auto [made, said] = PrintDocument(FALSE);
    EXPECT_TRUE(made) << said;
    EXPECT_EQ(printerShown, "Letter");
    const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, "Letter");
    const PrintedPage page = Printed(jobs[0]);
    EXPECT_NEAR(page.paper.width(), 612, 0.5);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].ppi, 150);
}

} // namespace

namespace {

// Chooses printer and paper in Print Setup and accepts it; the paper it shows when it opens.
QString ChooseInPrintSetup(const QString& printer, const QString& paper)
{
    QString shown;
    WhenShown<QDialog>([&](QDialog* setup) {
        auto* printers = setup->findChild<QComboBox*>("printers");
        auto* papers = setup->findChild<QComboBox*>("papers");
        shown = papers->currentText();
        printers->setCurrentIndex(printers->findData(printer));
        papers->setCurrentIndex(papers->findText(paper));
        setup->accept();
    });
    EXPECT_TRUE(PrinterSetup::DoPrintSetup(nullptr));
    return shown;
}

// The paper the Print Setup shows when it opens, left as it was.
QString PaperInPrintSetup()
{
    QString shown;
    WhenShown<QDialog>([&](QDialog* setup) {
        shown = setup->findChild<QComboBox*>("papers")->currentText();
        setup->reject();
    });
    PrinterSetup::DoPrintSetup(nullptr);
    return shown;
}

// The paper chosen in Print Setup holds for every later print, through the print dialog as from
// the preview, and Print Setup shows it again.
TEST_F(SpoolerPrinting, ThePaperChosenInPrintSetupHoldsForEveryLaterPrint)
{
    for (const char* queue : { "PDF", "Letter" }) {
        SCOPED_TRACE(queue);
        PrinterSetup::Reset();
        ChooseInPrintSetup(queue, "A5");
        const size_t jobsBefore = spooler.Jobs().size();
        for (int print = 0; print < 2; ++print) {
            WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
            const auto [made, said] = PrintDocument(FALSE);
            EXPECT_TRUE(made) << said;
        }
        WhenShown<QPrintPreviewDialog>([](QPrintPreviewDialog* preview) {
            for (QAction* action : preview->findChildren<QAction*>())
                if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
                    WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
                    action->trigger();
                }
        });
        window.PrintPreview();
        const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
        ASSERT_EQ(jobs.size(), jobsBefore + 3);
        for (size_t i = jobsBefore; i < jobs.size(); ++i) {
            EXPECT_EQ(jobs[i].queue, queue);
            EXPECT_EQ(spooler.MediaOf(jobs[i].id), "A5");
            const PrintedPage page = Printed(jobs[i]);
            EXPECT_NEAR(page.paper.width(), 420, 0.5);
            EXPECT_NEAR(page.paper.height(), 595, 0.5);
            EXPECT_EQ(page.inkCorner, QPoint(0, 0));
        }
        EXPECT_EQ(PaperInPrintSetup(), "A5");
    }
}

// Papers of one size under two names ("US Letter" and "ANSI A"): the job asks for the one chosen,
// and Print Setup shows it again.
TEST_F(SpoolerPrinting, PrintSetupSendsThePaperChosenByItsOwnName)
{
    ChooseInPrintSetup("Letter", "US Letter");
    WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    const auto [made, said] = PrintDocument(FALSE);
    EXPECT_TRUE(made) << said;
    const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(spooler.MediaOf(jobs[0].id), "Letter");
    EXPECT_EQ(PaperInPrintSetup(), "US Letter");
}

// Another printer and another paper chosen in one visit to the print dialog: the job is on the
// paper chosen, not the queue's own.
TEST_F(SpoolerPrinting, APrinterAndAPaperChosenTogetherInThePrintDialogBothHold)
{
    WhenShown<QPrintDialog>([](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->findText("Letter"));
        WhenShown<QDialog>([](QDialog* properties) {
            if (auto* papers = properties->findChild<QComboBox*>("pageSizeCombo"))
                papers->setCurrentIndex(papers->findText("A5"));
            else
                ADD_FAILURE() << "the printer properties show no papers";
            properties->accept();
        });
        dialog->findChild<QPushButton*>("properties")->click();
        dialog->accept();
    });
    const auto [made, said] = PrintDocument(FALSE);
    EXPECT_TRUE(made) << said;
    const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, "Letter");
    EXPECT_EQ(spooler.MediaOf(jobs[0].id), "A5");
    EXPECT_NEAR(Printed(jobs[0]).paper.width(), 420, 0.5);
    EXPECT_EQ(PaperInPrintSetup(), "A5");
}

} // namespace

namespace {

// The print dialog's file, for a print to a file, is beside the document and named after it,
// whatever Print Setup chose before and whatever the document is called now.
TEST_F(SpoolerPrinting, ThePrintDialogsFileIsTheDocumentsPdf)
{
    const auto fileShown = [&] {
        QString shown;
        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            auto* file = dialog->findChild<QLineEdit*>("filename");
            shown = file ? file->text() : "no file in the dialog";
            dialog->reject();
        });
        PrintDocument(FALSE);
        return shown;
    };
    EXPECT_EQ(fileShown(), folder.filePath("picture.pdf"));
    ChooseInPrintSetup("Letter", "A5");
    EXPECT_EQ(fileShown(), folder.filePath("picture.pdf"));
    ChooseInPrintSetup("", "A5");
    EXPECT_EQ(fileShown(), folder.filePath("picture.pdf"));
    document.SetPathName(FromQString(folder.filePath("other")), FALSE);
    EXPECT_EQ(fileShown(), folder.filePath("other.pdf"));
}

} // namespace

namespace {

// Under zh_CN the program's own words about the spooler are Chinese and each message ends its
// sentence once; only names (the spooler's address, the printer's) stay Latin, and the spooler's
// own reason, which it gives in the user's language, stays as it sent it.
TEST_F(SpoolerPrinting, UnderChineseTheProgramsWordsAboutTheSpoolerAreChinese)
{
    qputenv("LANG", "zh_CN.UTF-8"); // the language the spooler is asked to answer in
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(":/translations/platform_zh_CN"));
    QCoreApplication::installTranslator(&chinese);
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(scratch.filePath("silent.sock")));
    std::vector<std::string> said;
    ASSERT_TRUE(spooler.Run("cupsreject", { "PDF" }));
    said.push_back(PrintDocument(TRUE).second);
    ASSERT_TRUE(spooler.Run("cupsaccept", { "PDF" }));
    WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        spooler.Stop();
        dialog->accept();
    });
    said.push_back(PrintDocument(FALSE).second);
    qputenv("CUPS_SERVER", silent.fullServerName().toLocal8Bit());
    qputenv("DAPPLIX_SPOOLER_WAIT_MS", "500");
    said.push_back(PrintDocument(TRUE).second);
    said.push_back(ErrorOrNone(PrinterSetup::SelectPrinter(u"PDF")));
    QCoreApplication::removeTranslator(&chinese);
    qunsetenv("LANG");

    // The first message ends with the spooler's own reason, in its words.
    const QString refusal = QString::fromStdString(said[0]);
    EXPECT_TRUE(refusal.contains(u"打印机 PDF 未接受该作业：")) << said[0];
    EXPECT_TRUE(refusal.endsWith(u"。\n") && !refusal.contains(u".。") && !refusal.contains(u"。.")) << said[0];
    const QRegularExpression latinWord("[A-Za-z]{2,}");
    for (size_t i = 1; i < said.size(); ++i) {
        QString words = QString::fromStdString(said[i]).section(u'\n', -2); // the message's own line
        for (const QString& name : { QString("dapplix"), spooler.Socket(), silent.fullServerName(), QString("PDF") })
            words.remove(name);
        EXPECT_FALSE(words.contains(latinWord)) << said[i];
        EXPECT_TRUE(words.contains(u"打印")) << said[i];
        EXPECT_FALSE(words.contains(u"。.") || words.contains(u"。。")) << said[i];
    }
}

} // namespace
