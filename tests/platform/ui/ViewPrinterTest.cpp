#include "platform/ui/ViewPrinter.h"
#include "platform/core/CDocument.h"
#include "platform/core/CPrintInfo.h"
#include "platform/core/CView.h"
#include "platform/core/FileName.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/text/QtString.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/PrinterSetup.h"
#include "tests/support/FileAttributes.h"
#include "tests/support/MessagesToStandardError.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrintQtValues.h"
#include "tests/support/TwoColourView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <sys/mount.h>

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr COLORREF kLeft = TwoColourView::kLeft;
constexpr COLORREF kRight = TwoColourView::kRight;

QColor Colour(COLORREF c)
{
    return TwoColourView::Colour(c);
}

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
}

// A picture of 1-pixel lines of kLine every kStep pixels on kGround, its edges lines too, as the
// program's grid is framed: what a scaled-down showing of it keeps of each line shows.
class LinesView : public CView {
public:
    static constexpr COLORREF kGround = RGB(200, 30, 40);
    static constexpr COLORREF kLine = RGB(0, 0, 0);
    static constexpr int kStep = 10;

    static bool IsLine(int at, int length) { return at % kStep == 0 || at == length - 1; }

    void OnDraw(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        CDC memDC;
        memDC.CreateCompatibleDC(pDC);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
        CBitmap* old = memDC.SelectObject(&bitmap);
        memDC.FillSolidRect(0, 0, rect.Width(), rect.Height(), kGround);
        for (int x = 0; x < rect.Width(); ++x)
            if (IsLine(x, rect.Width()))
                memDC.FillSolidRect(x, 0, 1, rect.Height(), kLine);
        for (int y = 0; y < rect.Height(); ++y)
            if (IsLine(y, rect.Height()))
                memDC.FillSolidRect(0, y, rect.Width(), 1, kLine);
        pDC->BitBlt(0, 0, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);
        memDC.SelectObject(old);
        memDC.DeleteDC();
        ++draws;
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }

    int draws = 0;
};

class ViewPrinting : public testing::Test {
protected:
    void SetUp() override
    {
        PrinterSetup::Reset();
        document.AddView(&view);
        view.SetClientSize(660, 420);
        document.SetPathName(FromQString(folder.filePath("picture")), FALSE);
    }
    void TearDown() override { PrinterSetup::Reset(); }

    // What a print says, its messages sent to standard error as where nobody can answer a box.
    BOOL PrintSaying(CPrintInfo& info, std::string& said)
    {
        const MessagesToStandardError toStandardError;
        testing::internal::CaptureStderr();
        const BOOL bMade = printer.Print(&info);
        said = testing::internal::GetCapturedStderr();
        return bMade;
    }

    QTemporaryDir folder;
    CDocument document;
    TwoColourView view;
    ViewPrinter printer { view, nullptr };
};

TEST_F(ViewPrinting, ADirectPrintWithoutPrinterWritesOnePdfPageWithThePictureAtTheTopLeft)
{
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_TRUE(printer.DoPreparePrinting(&info));
    ASSERT_TRUE(printer.Print(&info));
    EXPECT_EQ(view.draws, 1);
    const QString pdf = folder.filePath("picture.pdf");
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess pdfInfo;
    pdfInfo.start("pdfinfo", { pdf });
    ASSERT_TRUE(pdfInfo.waitForFinished());
    EXPECT_TRUE(QString(pdfInfo.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));

    // 1200 printer pixels per inch: rendered at 600 dpi the picture is 330 x 210 pixels.
    QProcess render;
    render.start(
        "pdftoppm", { "-r", "600", "-singlefile", "-png", "-W", "1000", "-H", "800", pdf, folder.filePath("page") });
    ASSERT_TRUE(render.waitForFinished());
    const QImage page(folder.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // At the paper's corner, no margin before it.
    EXPECT_TRUE(Near(page.pixelColor(0, 0), Colour(kLeft)));
    EXPECT_TRUE(Near(page.pixelColor(160, 207), Colour(kLeft)));
    EXPECT_TRUE(Near(page.pixelColor(170, 0), Colour(kRight)));
    EXPECT_TRUE(Near(page.pixelColor(327, 207), Colour(kRight)));
    EXPECT_EQ(page.pixelColor(334, 100), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(100, 214), QColor(Qt::white));
}

// The platform's message goes to standard error here, so that no message box waits for an answer.
TEST_F(ViewPrinting, APrintThatCannotBeMadeSaysSoAndWritesNothing)
{
    document.SetPathName(FromQString(folder.filePath("no such folder/picture")), FALSE);
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_TRUE(printer.DoPreparePrinting(&info));
    std::string said;
    EXPECT_FALSE(PrintSaying(info, said));
    EXPECT_THAT(said, HasSubstr("no such folder/picture.pdf was not found."));
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
    EXPECT_FALSE(QFile::exists(folder.filePath("no such folder/picture.pdf")));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A print to a file from the command line names the file exactly, never replaces or writes through
// what is at its name, and on a full disk says so and leaves nothing.
class PrintingToAFile : public ViewPrinting {
protected:
    void TearDown() override
    {
        if (mounted)
            umount2(root.c_str(), MNT_DETACH);
        for (const auto& entry : std::filesystem::directory_iterator(root)) // names Qt cannot remove
            std::filesystem::remove_all(entry.path());
        ViewPrinting::TearDown();
    }
    // Whether the print was made, and what it said.
    std::pair<BOOL, std::string> PrintDirect(const std::filesystem::path& document)
    {
        this->document.SetPathName(StringFromPath(document), FALSE);
        CPrintInfo info;
        info.m_bDirect = TRUE;
        EXPECT_TRUE(printer.DoPreparePrinting(&info));
        std::string said;
        const BOOL bMade = PrintSaying(info, said);
        return { bMade, said };
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            entries.push_back(entry.path().filename());
        std::ranges::sort(entries);
        return entries;
    }

    std::filesystem::path root = QFile::encodeName(folder.path()).toStdString();
    bool mounted = false;
};

TEST_F(PrintingToAFile, ANameThatIsNotUtf8IsWrittenExactlyAndSaidEscaped)
{
    const auto [made, said] = PrintDirect(root / "bad\xff.txt");
    EXPECT_EQ(said, "Printed to " + root.native() + "/bad\\xFF.txt.pdf\n");
    EXPECT_TRUE(made);
    EXPECT_EQ(Entries(), std::vector<std::string> { "bad\xff.txt.pdf" });
}

// A print from the command line never replaces what is at the PDF's name, whatever it is: it
// takes the next free name and says which.
TEST_F(PrintingToAFile, WhatIsAtThePdfsNameStaysAndTheNextFreeNameIsTaken)
{
    std::ofstream(root / "other.txt") << "someone else's";
    struct Case {
        const char* document;
        std::function<void(const std::filesystem::path&)> occupy;
    };
    const Case cases[] = {
        { "thesis", [](const auto& pdf) { std::ofstream(pdf) << "IMPORTANT"; } },
        { "readonly",
            [](const auto& pdf) {
                std::ofstream(pdf) << "IMPORTANT";
                std::filesystem::permissions(pdf, std::filesystem::perms::owner_read);
            } },
        { "link", [this](const auto& pdf) { std::filesystem::create_symlink(root / "other.txt", pdf); } },
        { "folder", [](const auto& pdf) { std::filesystem::create_directory(pdf); } },
        { "twice",
            [](const auto& pdf) {
                std::ofstream(pdf) << "IMPORTANT";
                std::ofstream(pdf.parent_path() / "twice (2).pdf") << "IMPORTANT";
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const std::filesystem::path pdf = root / (std::string(c.document) + ".pdf");
        c.occupy(pdf);
        const auto before = std::filesystem::symlink_status(pdf).type();
        const auto [made, said] = PrintDirect(root / c.document);
        const std::filesystem::path written
            = root / (std::string(c.document) + (std::string(c.document) == "twice" ? " (3).pdf" : " (2).pdf"));
        EXPECT_TRUE(made);
        EXPECT_EQ(said, "Printed to " + written.native() + "\n");
        EXPECT_EQ(FileKind(std::filesystem::symlink_status(pdf).type()), FileKind(before));
        if (before == std::filesystem::file_type::regular) {
            EXPECT_EQ(std::filesystem::file_size(pdf), 9u);
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(written)));
    }
    EXPECT_EQ(std::filesystem::file_size(root / "other.txt"), 14u);
}

TEST_F(PrintingToAFile, AFullDiskSaysSoAndLeavesNoFile)
{
    if (mount("tmpfs", root.c_str(), "tmpfs", 0, "size=4k") != 0)
        GTEST_SKIP() << "a small file system needs the right to mount one: " << std::strerror(errno);
    mounted = true;
    const auto [made, said] = PrintDirect(root / "doc.txt");
    const std::string message = "Disk full while accessing " + (root / "doc.txt.pdf").native() + ".";
    EXPECT_THAT(said, HasSubstr(message));
    EXPECT_THAT(said, Not(HasSubstr("Printed to")));
    EXPECT_FALSE(made);
    EXPECT_TRUE(Entries().empty());
}

// A drawing that fails (a resource or memory for the picture cannot be had) is a print not made.
TEST_F(ViewPrinting, APrintWhoseDrawingFailsIsNotMade)
{
    view.fail = true;
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_TRUE(printer.DoPreparePrinting(&info));
    std::string said;
    EXPECT_FALSE(PrintSaying(info, said));
    EXPECT_THAT(said, HasSubstr("Failed to start print job."));
}

// The preview opens with the page count it is given and hands back the one the user left it with.
TEST_F(ViewPrinting, PreviewRemembersOneOrTwoPages)
{
    struct Case {
        UINT given;
        QPrintPreviewWidget::ViewMode opensWith;
        QPrintPreviewWidget::ViewMode userChooses;
        UINT remembered;
    };
    const Case cases[] = {
        { 0, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::FacingPagesView, 2 },
        { 2, QPrintPreviewWidget::FacingPagesView, QPrintPreviewWidget::FacingPagesView, 2 },
        { 2, QPrintPreviewWidget::FacingPagesView, QPrintPreviewWidget::SinglePageView, 1 },
    };
    for (const Case& c : cases) {
        QPrintPreviewWidget::ViewMode shown {};
        QString pressed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* pages = dialog->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pages, nullptr);
            shown = pages->viewMode();
            for (const QAction* action : dialog->findChildren<QAction*>())
                if (action->isChecked() && action->text().startsWith("Show "))
                    pressed = action->text();
            pages->setViewMode(c.userChooses);
            dialog->reject();
        });
        UINT pages = c.given;
        view.draws = 0;
        printer.PrintPreview(pages);
        EXPECT_EQ(shown, c.opensWith) << c.given;
        EXPECT_EQ(
            pressed, c.opensWith == QPrintPreviewWidget::FacingPagesView ? "Show facing pages" : "Show single page")
            << c.given;
        EXPECT_EQ(pages, c.remembered) << c.given;
        EXPECT_GT(view.draws, 0) << "the preview draws the view";
    }
}

// The preview's title names the document as it is called at the time, also after it was renamed.
TEST_F(ViewPrinting, PreviewIsTitledWithTheDocumentsCurrentName)
{
    for (const char* name : { "picture", "renamed" }) {
        document.SetPathName(FromQString(folder.filePath(name)), FALSE);
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            dialog->close();
        });
        UINT pages = 1;
        printer.PrintPreview(pages);
        EXPECT_TRUE(title.endsWith(QString(": ") + name)) << title.toStdString();
    }
}

// What the preview widget shows on screen: the picture at the page's top-left, in its colours and
// proportions, as the print has it. At 400 % the picture is large enough on screen for a pixel
// rounded at its edges to leave its proportions.
TEST_F(ViewPrinting, PreviewShowsThePrintedPicture)
{
    QImage shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* pages = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws > 0; }));
        pages->setZoomFactor(4);
        for (QScrollBar* bar : pages->findChildren<QScrollBar*>())
            bar->setValue(bar->minimum());
        // Shown at another scale, the page is made again for it once the paint is over.
        pages->grab();
        QCoreApplication::processEvents();
        shown = pages->grab().toImage();
        dialog->reject();
    });
    UINT pageCount = 1;
    printer.PrintPreview(pageCount);
    ASSERT_FALSE(shown.isNull());

    QRect left, right;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (Near(shown.pixelColor(x, y), Colour(kLeft)))
                left |= QRect(x, y, 1, 1);
            else if (Near(shown.pixelColor(x, y), Colour(kRight)))
                right |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(left.isEmpty()) << "the picture's left half is not in the preview";
    ASSERT_FALSE(right.isEmpty()) << "the picture's right half is not in the preview";
    const QRect picture = left | right;
    EXPECT_LE(std::abs(left.width() - right.width()), 2);
    EXPECT_LE(std::abs(left.right() + 1 - right.left()), 1);
    EXPECT_NEAR(double(picture.width()) / picture.height(), 660.0 / 420.0, 0.05);
}

// How far along the way from kGround to kLine a shown colour lies, by its red, which the two differ
// in most: 0 the ground, 1 the line.
double TowardsTheLine(QColor shown)
{
    const int ground = GetRValue(LinesView::kGround);
    return double(ground - shown.red()) / (ground - GetRValue(LinesView::kLine));
}

// At 400 % the preview shows the page's 1200 pixels per inch at about a third of a screen pixel
// each: every line of the picture must leave a trace, faint as its share of the screen pixel, and
// none may come out at full strength or be lost.
TEST(PreviewAtFourHundredPercent, KeepsEveryOnePixelLineFaint)
{
    PrinterSetup::Reset();
    CDocument document;
    LinesView view;
    document.AddView(&view);
    constexpr int kWidth = 301, kHeight = 151;
    view.SetClientSize(kWidth, kHeight);
    ViewPrinter printer { view, nullptr };
    QImage shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* pages = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        pages->setZoomFactor(4);
        for (QScrollBar* bar : pages->findChildren<QScrollBar*>())
            bar->setValue(bar->minimum());
        // Shown at the new scale, the page is made again for it.
        const int draws = view.draws;
        pages->grab();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.draws > draws; }));
        shown = pages->grab().toImage();
        dialog->reject();
    });
    UINT pageCount = 1;
    printer.PrintPreview(pageCount);
    PrinterSetup::Reset();
    ASSERT_FALSE(shown.isNull());

    QRect picture;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const QColor c = shown.pixelColor(x, y); c.red() - c.green() > 60) // neither paper nor grey
                picture |= QRect(x, y, 1, 1);
    ASSERT_FALSE(picture.isEmpty()) << "the picture is not in the preview";
    const double scale = double(picture.width()) / kWidth;
    ASSERT_GT(scale, 0.2) << "not shown at 400 %";
    ASSERT_LT(scale, 0.5) << "not shown at 400 %";

    // Along a row and a column through the middle of the picture's cells, every line at its place.
    struct Across {
        const char* what;
        int length;      // in picture pixels
        int first, last; // on screen
        std::function<QColor(int)> at;
    };
    const int inCell = int((LinesView::kStep * 2 + LinesView::kStep / 2) * scale);
    const int row = picture.top() + inCell;
    const int column = picture.left() + inCell;
    const Across lines[] = {
        { "columns", kWidth, picture.left(), picture.right(), [&](int x) { return shown.pixelColor(x, row); } },
        { "rows", kHeight, picture.top(), picture.bottom(), [&](int y) { return shown.pixelColor(column, y); } },
    };
    for (const Across& across : lines) {
        double strongest = 0;
        for (int at = across.first; at <= across.last; ++at)
            strongest = std::max(strongest, TowardsTheLine(across.at(at)));
        EXPECT_LT(strongest, 0.8) << across.what << ": a line a third of a pixel wide shown at full strength";
        for (int line = 0; line < across.length; ++line) {
            if (!LinesView::IsLine(line, across.length))
                continue;
            const int centre = across.first + int((line + 0.5) * scale);
            double trace = 0;
            for (int at = std::max(across.first, centre - 1); at <= std::min(across.last, centre + 1); ++at)
                trace = std::max(trace, TowardsTheLine(across.at(at)));
            EXPECT_GT(trace, 0.1) << across.what << ": the line at picture pixel " << line << " is lost";
        }
    }
}

} // namespace
