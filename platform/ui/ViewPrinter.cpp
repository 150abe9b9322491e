#include "platform/ui/ViewPrinter.h"

#include "platform/core/CDocument.h"
#include "platform/core/CPrintInfo.h"
#include "platform/core/CView.h"
#include "platform/core/FileName.h"
#include "platform/core/WholeFile.h"
#include "platform/gdi/PainterDC.h"
#include "platform/text/QtString.h"
#include "platform/text/TerminalText.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/PictureSizeOption.h"
#include "platform/ui/PreviewScale.h"
#include "platform/ui/PrintSpooler.h"
#include "platform/ui/PrinterSetup.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <exception>
#include <iostream>

namespace {

// The longest file name the system's file systems hold, in bytes.
constexpr size_t kLongestName = NAME_MAX;

// stem, shortened at a character's start where it must be, with suffix after it in one file name.
std::string FittedName(std::string_view stem, const std::string& suffix)
{
    size_t length = std::min(stem.size(), kLongestName - suffix.size());
    while (length > 0 && length < stem.size() && (static_cast<unsigned char>(stem[length]) & 0xC0) == 0x80)
        --length;
    return std::string(stem.substr(0, length)) + suffix;
}

// Each name found taken is one of the folder's entries: past their number something else is wrong.
size_t EntriesIn(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    return error ? SIZE_MAX : size_t(std::distance(entries, std::filesystem::directory_iterator()));
}

// A file's name for a message: in its folder's own name, links and ".." resolved, where it has one.
std::filesystem::path Shown(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path folder
        = std::filesystem::canonical(file.parent_path().empty() ? "." : file.parent_path(), error);
    return error ? file : folder / file.filename();
}

// One of the preview's own buttons, found by its text as the preview names it.
QAction* PreviewAction(QPrintPreviewDialog& dialog, const char* text)
{
    const QString translated = QCoreApplication::translate("QPrintPreviewDialog", text);
    for (QAction* action : dialog.findChildren<QAction*>())
        if (action->text() == translated)
            return action;
    return nullptr;
}

// The preview's tool buttons take the focus from Tab like its zoom box and page number, and Print
// has the key it has in the window.
void ReachByKeys(QPrintPreviewDialog& dialog, QAction* print)
{
    for (QToolButton* button : dialog.findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::TabFocus);
    if (print)
        print->setShortcut(QKeySequence::Print);
}

// The part of the paper the printer can print on, in its pixels from the paper's corner: inside
// the margins its description gives (a PDF file has none), whatever margins a page would keep.
CRect PrintableArea(const QPagedPaintDevice& printer)
{
    QPageLayout printable = printer.pageLayout();
    printable.setMargins(printable.minimumMargins());
    const QMargins margins = printable.marginsPixels(printer.logicalDpiY());
    return CRect(margins.left(), margins.top(), printer.width() - margins.right(), printer.height() - margins.bottom());
}

} // namespace

ViewPrinter::ViewPrinter(CView& view, QWidget* pParent) : m_view(view), m_pParent(pParent) {}

BOOL ViewPrinter::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->m_bPreview)
        return TRUE;
    // Until the dialog opens: the user's time in it is no wait on the spooler.
    std::optional<PrintSpooler::Question> question(std::in_place);
    const PrintSpooler::Queues& queues = PrinterSetup::Connect();
    if (!queues.problem.empty()) {
        ComplainOfSpooler(queues.problem, pInfo->m_bDirect);
        if (pInfo->m_bDirect)
            return FALSE;
    }
    // The print library's own questions, in making the printer and the dialog, ran out of time.
    const auto late = [&] {
        if (!queues.problem.empty() || !question->Expired())
            return false;
        ComplainOfSpooler(PrintSpooler::LateProblem(), pInfo->m_bDirect);
        return true;
    };
    QPrinter& printer = PrinterSetup::GetPrinter();
    if (late())
        return FALSE;
    printer.setDocName(ToQString(Title()));
    if (const Result<void, std::string> prepared = PrinterSetup::PrepareOutput(StringFromPath(PdfFile()));
        !prepared.Succeeded()) {
        Complain(FromUtf8(prepared.Error()), pInfo->m_bDirect);
        return FALSE;
    }
    if (pInfo->m_bDirect)
        return TRUE;
    QPrintDialog dialog(&printer, m_pParent);
    dialog.setMinMax(static_cast<int>(pInfo->m_nMinPage), static_cast<int>(pInfo->m_nMaxPage));
    auto* size = new PictureSizeOption;
    dialog.setOptionTabs({ size });
    // A print to a file goes beside the document, named after it, unless the user names another.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(ToQString(StringFromPath(PdfFile())));
    if (late())
        return FALSE;
    question.reset();
    if (!PrinterSetup::DoPrintDialog(dialog))
        return FALSE;
    PrinterSetup::SetFitToPage(size->FitToPage());
    return TRUE;
}

BOOL ViewPrinter::Print(CPrintInfo* pInfo)
{
    const PrintSpooler::Question question;
    const QPrinter& printer = PrinterSetup::GetPrinter();
    const std::optional<QByteArray> pdf = MakePdf(printer, pInfo);
    if (!pdf) {
        Complain(
            FromQString(QCoreApplication::translate("ViewPrinter", "Failed to start print job.")), pInfo->m_bDirect);
        return FALSE;
    }
    const BOOL bDirect = pInfo->m_bDirect;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const Result<std::filesystem::path, std::string> written = WritePdfFile(printer, *pdf, bDirect);
        if (!written.Succeeded()) {
            Complain(FromUtf8(written.Error()), bDirect);
            return FALSE;
        }
        TellWritten(written.Value(), bDirect);
        return TRUE;
    }
    const Result<PrintSpooler::Job, std::string> sent = SendToSpooler(printer, *pdf);
    if (!sent.Succeeded()) {
        Complain(FromUtf8(sent.Error()), bDirect);
        return FALSE;
    }
    TellSent(printer, sent.Value(), bDirect);
    return TRUE;
}

std::optional<QByteArray> ViewPrinter::MakePdf(const QPrinter& printer, CPrintInfo* pInfo)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setPdfVersion(printer.pdfVersion());
    writer.setCreator(printer.creator());
    writer.setTitle(printer.docName());
    writer.setResolution(PrinterSetup::Resolution(printer));
    writer.setPageLayout(printer.pageLayout());
    if (!PrintPage(writer, pInfo))
        return std::nullopt;
    return pdf.data();
}

Result<PrintSpooler::Job, std::string> ViewPrinter::SendToSpooler(const QPrinter& printer, const QByteArray& pdf) const
{
    const std::string queue = printer.printerName().toStdString();
    const Result<PrintSpooler::Job, std::string> submitted
        = PrintSpooler::Submit(queue, printer.docName().toStdString(),
            std::string_view(pdf.constData(), size_t(pdf.size())), PrinterSetup::JobOptions(printer));
    if (submitted.Succeeded())
        return submitted.Value();
    // The spooler's reason may end its sentence, in its own language: the message ends it once.
    QString reason = QString::fromStdString(submitted.Error());
    while (reason.endsWith(u'.') || reason.endsWith(u'。'))
        reason.chop(1);
    return Result<PrintSpooler::Job, std::string>::Failure(
        QCoreApplication::translate("ViewPrinter", "The printer %1 did not take the job: %2.")
            .arg(QString::fromStdString(queue), reason)
            .toStdString());
}

// A job that waits in a stopped printer's queue is said in a box too: the user may want it now.
void ViewPrinter::TellSent(const QPrinter& printer, const PrintSpooler::Job& job, BOOL bDirect) const
{
    const QString queueName = printer.printerName();
    if (job.held) {
        const CString waits = FromQString(QCoreApplication::translate(
            "ViewPrinter", "Sent to the printer %1 as job %2; the printer is stopped, so the job waits in its queue.")
                                              .arg(queueName)
                                              .arg(job.id));
        if (!bDirect)
            ShowInStatusBar(ToQString(waits));
        AfxMessageBox(waits, MB_ICONASTERISK);
    } else
        Tell(FromQString(QCoreApplication::translate("ViewPrinter", "Sent to the printer %1 as job %2.")
                             .arg(queueName)
                             .arg(job.id)),
            bDirect);
}

// The page is made in memory and the file written whole, so that a full disk or a link at the
// file's name can neither leave half a PDF nor change another file.
Result<std::filesystem::path, std::string> ViewPrinter::WritePdfFile(
    const QPrinter& printer, const QByteArray& pdf, BOOL bDirect) const
{
    std::filesystem::path file = PdfFileOf(printer);
    const Result<FileStamp> written = bDirect
        ? WriteBesideTheDocument(pdf, file)
        : WriteWholeFile(file, std::string_view(pdf.constData(), size_t(pdf.size())));
    // From the command line a file is named in its folder's own name.
    const std::filesystem::path named = bDirect ? Shown(file) : file;
    if (!written.Succeeded())
        return Result<std::filesystem::path, std::string>::Failure(
            ToQString(FileErrorMessage(StringFromPath(named), written.Error())).toStdString());
    return named;
}

// Where the user's settings name a spooler that cannot be reached, the line says so: the user
// may have wanted paper.
void ViewPrinter::TellWritten(const std::filesystem::path& file, BOOL bDirect) const
{
    const bool bOutOfReach = PrinterSetup::SpoolerOutOfReach();
    const QString server = QString::fromStdString(PrintSpooler::Server());
    if (bDirect) {
        std::cerr << "Printed to " << TerminalName(file.native());
        if (bOutOfReach)
            std::cerr << "; the print spooler at " << TerminalLine(server) << " cannot be reached.";
        std::cerr << std::endl;
        return;
    }
    const QString name = ToQString(StringFromPath(file));
    Tell(FromQString(bOutOfReach ? QCoreApplication::translate(
                         "ViewPrinter", "Printed to %1; the print spooler at %2 cannot be reached.")
                                       .arg(name, server)
                                 : QCoreApplication::translate("ViewPrinter", "Printed to %1").arg(name)),
        FALSE);
}

Result<FileStamp> ViewPrinter::WriteBesideTheDocument(const QByteArray& pdf, std::filesystem::path& file) const
{
    const CString& given = PrinterSetup::NameAsGiven();
    const std::filesystem::path document = given.IsEmpty() ? PathFromString(DocumentName()) : PathFromString(given);
    const std::string stem = document.filename().native();
    const std::string_view bytes(pdf.constData(), size_t(pdf.size()));
    size_t tries = 0;
    for (size_t n = 1;; ++n) {
        const std::string suffix = n == 1 ? ".pdf" : " (" + std::to_string(n) + ").pdf";
        file = document.parent_path() / FittedName(stem, suffix);
        Result<FileStamp> written = WriteWholeFile(file, bytes, WholeFileReplace::Never);
        if (written.Succeeded() || written.Error() != EEXIST)
            return written;
        if (tries == 0)
            tries = EntriesIn(document.parent_path());
        if (n > tries)
            return written;
    }
}

// What went well: on standard error for a print from the command line, else in the status bar.
void ViewPrinter::Tell(const CString& text, BOOL bDirect) const
{
    if (bDirect) {
        std::cerr << TerminalLine(ToQString(text)) << std::endl;
        return;
    }
    ShowInStatusBar(ToQString(text));
}

// problem: what the spooler did, to follow its address.
void ViewPrinter::ComplainOfSpooler(const std::string& problem, BOOL bDirect) const
{
    Complain(FromQString(QCoreApplication::translate("ViewPrinter", "The print spooler at %1 %2.")
                             .arg(QString::fromStdString(PrintSpooler::Server()), QString::fromStdString(problem))),
        bDirect);
}

// What went wrong: the platform's message, and in the window the status bar says it too, so that
// the last success is not left standing there.
void ViewPrinter::Complain(const CString& text, BOOL bDirect) const
{
    if (!bDirect)
        ShowInStatusBar(ToQString(text));
    AfxMessageBox(text);
}

void ViewPrinter::PrintPreview(UINT& nNumPreviewPages)
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!m_view.OnPreparePrinting(&info))
        return;
    std::optional<PrintSpooler::Question> question(std::in_place);
    QPrinter& printer = PrinterSetup::GetPrinter();
    // The preview's title names the document as it is called now.
    printer.setDocName(ToQString(Title()));
    QPrintPreviewDialog dialog(&printer, m_pParent);
    QPrintPreviewWidget* pages = dialog.findChild<QPrintPreviewWidget*>();
    PreviewScale* scale = pages ? new PreviewScale(*pages) : nullptr;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
        [this, &info, scale](QPrinter* previewed) { PrintPage(*previewed, &info, scale ? scale->MakingFor() : 1); });
    // The print dialog opens over the preview, which closes only once the dialog is accepted.
    CPrintInfo printInfo;
    bool bPrint = false;
    QAction* print = PreviewAction(dialog, "Print");
    if (print) {
        QObject::disconnect(print, &QAction::triggered, nullptr, nullptr);
        QObject::connect(print, &QAction::triggered, &dialog, [&] {
            bPrint = m_view.OnPreparePrinting(&printInfo);
            if (bPrint)
                dialog.accept();
        });
    }
    ReachByKeys(dialog, print);
    // Through the preview's own button, so that the button shown pressed is the page choice.
    if (QAction* mode = PreviewAction(dialog, nNumPreviewPages == 2 ? "Show facing pages" : "Show single page"))
        mode->trigger();
    // Two thirds of the screen, as Qt sizes a dialog of its own choosing, but wide enough for the
    // whole tool bar where the screen has room for it.
    if (const QScreen* screen = dialog.screen()) {
        const QSize room = screen->availableGeometry().size() * 2 / 3;
        dialog.resize(std::max(room.width(), dialog.sizeHint().width()), room.height());
    }
    question.reset();
    dialog.exec();
    if (pages)
        nNumPreviewPages = pages->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
    if (bPrint)
        Print(&printInfo);
}

BOOL ViewPrinter::PrintPage(QPagedPaintDevice& printer, CPrintInfo* pInfo, double shownScale)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return FALSE;
    // Else a PDF may store the picture as JPEG, which blurs its edges and shifts its colours.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    PainterDC dc(painter, printer.logicalDpiY(), shownScale);
    pInfo->m_rectDraw = PrintableArea(printer);
    pInfo->m_bFitToPage = PrinterSetup::FitToPage();
    try {
        m_view.OnBeginPrinting(&dc, pInfo);
        for (UINT page = pInfo->m_nMinPage; page <= pInfo->m_nMaxPage; ++page) {
            if (page > pInfo->m_nMinPage)
                printer.newPage();
            pInfo->m_nCurPage = page;
            m_view.OnPrint(&dc, pInfo);
        }
        m_view.OnEndPrinting(&dc, pInfo);
    } catch (const std::exception&) {
        painter.end();
        return FALSE;
    }
    return painter.end();
}

CString ViewPrinter::Title() const
{
    const CDocument* document = m_view.GetDocument();
    return document && !document->GetTitle().IsEmpty()
        ? document->GetTitle()
        : FromQString(QCoreApplication::translate("CSingleDocTemplate", "Untitled"));
}

CString ViewPrinter::DocumentName() const
{
    const CDocument* document = m_view.GetDocument();
    if (document && !document->GetPathName().IsEmpty())
        return document->GetPathName();
    std::error_code error;
    return StringFromPath(std::filesystem::current_path(error) / PathFromString(Title()));
}

std::filesystem::path ViewPrinter::PdfFile() const
{
    return PathFromString(DocumentName() + u".pdf");
}

// The file as its bytes: the document's PDF file unless the print dialog chose another.
std::filesystem::path ViewPrinter::PdfFileOf(const QPrinter& printer) const
{
    const std::filesystem::path file = PdfFile();
    if (printer.outputFileName() == ToQString(StringFromPath(file)))
        return file;
    return QFile::encodeName(printer.outputFileName()).toStdString();
}
