// `dapplix /p` and `/pt` as a user runs them, against the tests' own spooler: which printer gets
// the job, on which paper, at which resolution, with which name, and how each refusal ends.
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "render/Painters.h"
#include "tests/support/NetworkPath.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrintedPage.h"
#include "tests/support/PrivateSpooler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Outcome {
    int status = -1;
    QString said;
};

// The picture of a document opened from a file, which ran nothing: the background alone, pixel
// for pixel.
bool IsTheOpenedDocumentsPicture(const QImage& printed)
{
    CDC memDC;
    memDC.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&memDC, printed.width(), printed.height());
    memDC.SelectObject(&bitmap);
    DrawBackground(memDC, printed.width(), printed.height());
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            if (const COLORREF c = memDC.GetPixel(x, y);
                printed.pixelColor(x, y) != QColor(GetRValue(c), GetGValue(c), GetBValue(c)))
                return false;
    return printed.width() > 100 && printed.height() > 100;
}

class CommandLinePrinting : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = PrivateSpooler::WhyNot(); !why.empty())
            GTEST_SKIP() << "no private spooler: " << why;
        ASSERT_TRUE(spooler.Start());
        QFile document(work.filePath("notes.txt"));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        document.write("only opened, never read\n");
    }

    // waitMs: the spooler's deadline, where the test shortens it.
    Outcome Dapplix(const QStringList& arguments, const QString& server = {}, const QString& waitMs = {}) const
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CUPS_SERVER", server.isEmpty() ? spooler.Socket() : server);
        if (!waitMs.isEmpty())
            environment.insert("DAPPLIX_SPOOLER_WAIT_MS", waitMs);
        environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work.path());
        program.start(DAPPLIX_EXECUTABLE, arguments);
        if (!program.waitForFinished(120000))
            return { -1, "did not end" };
        return { program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError()) };
    }
    QStringList PdfFilesWritten() const { return QDir(work.path()).entryList({ "*.pdf" }, QDir::Files | QDir::Dirs); }

    PrivateSpooler spooler;
    QTemporaryDir work;
};

// The queue's own paper and resolution (PDF: A4 at 300 dpi, Letter: Letter at 150 dpi), the
// document's name as the job's, and the window's pixels stored without loss.
TEST_F(CommandLinePrinting, PrintsOnThePrintersOwnPaperAtItsResolutionWithTheWindowsPixels)
{
    struct Case {
        QStringList arguments;
        const char* queue;
        QSizeF paper;
        int ppi;
    };
    const Case cases[] = {
        { { "/p", "notes.txt" }, "PDF", QSizeF(595, 842), 300 },
        { { "/pt", "notes.txt", "Letter", "driver", "port" }, "Letter", QSizeF(612, 792), 150 },
        // The spooler's names ignore case.
        { { "/pt", "notes.txt", "letter", "driver", "port" }, "Letter", QSizeF(612, 792), 150 },
        { { "/pt", "notes.txt", "pdf", "driver", "port" }, "PDF", QSizeF(595, 842), 300 },
    };
    int job = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome run = Dapplix(c.arguments);
        ++job;
        EXPECT_EQ(run.status, 0) << run.said.toStdString();
        EXPECT_EQ(run.said, QString("Sent to the printer %1 as job %2.\n").arg(c.queue).arg(job));
        const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
        ASSERT_EQ(jobs.size(), size_t(job));
        EXPECT_EQ(jobs.back().queue, c.queue);
        EXPECT_EQ(jobs.back().title, "notes.txt");
        EXPECT_EQ(jobs.back().state, IPP_JSTATE_COMPLETED);

        const PrintedPage page(spooler.DocumentOf(job), work.path());
        EXPECT_NEAR(page.paper.width(), c.paper.width(), 0.5);
        EXPECT_NEAR(page.paper.height(), c.paper.height(), 0.5);
        ASSERT_EQ(page.images.size(), 1u);
        EXPECT_NE(page.images[0].encoding, "jpeg");
        EXPECT_EQ(page.images[0].ppi, c.ppi);
        const QImage& printed = page.picture;
        ASSERT_FALSE(printed.isNull());
        EXPECT_TRUE(IsTheOpenedDocumentsPicture(printed)) << "the printed picture is not the window's";
    }
    EXPECT_TRUE(PdfFilesWritten().isEmpty()) << PdfFilesWritten().join(", ").toStdString();
}

// Over a network an answer comes in pieces: each is read until the whole answer has come.
TEST_F(CommandLinePrinting, PrintsOnASpoolerReachedOverANetwork)
{
    const NetworkPath network(spooler.Socket());
    ASSERT_FALSE(network.Address().isEmpty());
    const std::pair<QStringList, const char*> cases[] = {
        { { "/p", "notes.txt" }, "PDF" },
        { { "/pt", "notes.txt", "Letter", "driver", "port" }, "Letter" },
    };
    int job = 0;
    for (const auto& [arguments, queue] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome run = Dapplix(arguments, network.Address());
        ++job;
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.said, QString("Sent to the printer %1 as job %2.\n").arg(queue).arg(job));
        const std::vector<PrivateSpooler::Job> jobs = spooler.Jobs();
        ASSERT_EQ(jobs.size(), size_t(job));
        EXPECT_EQ(jobs.back().queue, queue);
    }
    EXPECT_TRUE(PdfFilesWritten().isEmpty()) << PdfFilesWritten().join(", ").toStdString();
}

// A real spooler half a second away: the whole print, the print library's questions included,
// ends by the one deadline (5 seconds), printed or said why.
TEST_F(CommandLinePrinting, ASpoolerFarAwayPrintsOrSaysWhyByTheDeadline)
{
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(Dapplix({ "/p", "notes.txt" }).status, 0);
    const qint64 start = took.restart(); // the program's own time, with the spooler at hand
    const NetworkPath network(spooler.Socket(), std::chrono::milliseconds(500));
    ASSERT_FALSE(network.Address().isEmpty());
    const Outcome run = Dapplix({ "/p", "notes.txt" }, network.Address());
    EXPECT_LT(took.elapsed(), start + 5000 + 1000);
    const bool bPrinted = run.status == 0 && run.said == "Sent to the printer PDF as job 2.\n";
    const bool bSaid = run.status == 1 && run.said.count('\n') == 1
        && run.said.endsWith(
            "the print spooler at " + network.Address() + " did not answer within 5 seconds.\n", Qt::CaseInsensitive);
    EXPECT_TRUE(bPrinted || bSaid) << run.status << ": " << run.said.toStdString();
}

// Each ends with status 1, one line on standard error, no job and no file.
TEST_F(CommandLinePrinting, WhatCannotBePrintedSaysWhyInOneLine)
{
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(work.filePath("silent.sock")));
    struct Case {
        std::function<bool()> prepare;
        QStringList arguments;
        QString server;
        QString message;
    };
    const Case cases[] = {
        { [&] { return spooler.Run("cupsreject", { "PDF" }); }, { "/p", "notes.txt" }, {},
            "The printer PDF did not take the job: " },
        // The job is created, and then its document refused.
        { [&] { return spooler.AddQueueRefusingPdf("Bitmaps"); }, { "/pt", "notes.txt", "Bitmaps", "driver", "port" },
            {}, "The printer Bitmaps did not take the job: " },
        { [] { return true; }, { "/pt", "notes.txt", "", "driver", "port" }, {}, "The printer name is empty" },
        { [] { return true; }, { "/pt", "notes.txt", "Nowhere", "driver", "port" }, {},
            "The printer Nowhere is not installed." },
        { [] { return true; }, { "/p", "notes.txt" }, silent.fullServerName(), "did not answer within 0.5 seconds" },
        { [&] {
             spooler.Stop();
             return true;
         },
            { "/pt", "notes.txt", "PDF", "driver", "port" }, {},
            "The printer PDF cannot be used: no print spooler is running at " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ASSERT_TRUE(c.prepare());
        // A server of the test's own, which never answers, is given up on sooner.
        const Outcome run = Dapplix(c.arguments, c.server, c.server.isEmpty() ? QString() : "500");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.said.contains(c.message)) << run.said.toStdString();
        EXPECT_EQ(run.said.count('\n'), 1) << run.said.toStdString();
        EXPECT_FALSE(run.said.contains("..")) << run.said.toStdString();
        EXPECT_TRUE(PdfFilesWritten().isEmpty()) << PdfFilesWritten().join(", ").toStdString();
    }
    spooler.Start();
    for (const PrivateSpooler::Job& job : spooler.Jobs()) // a refused document's job is cancelled
        EXPECT_EQ(job.state, IPP_JSTATE_CANCELED) << job.queue;
}

} // namespace
