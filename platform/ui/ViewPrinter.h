#pragma once
// Printing and print preview of one view: the print dialog, one page drawn by the view's OnPrint
// into a PDF document made in memory, and that document sent to the spooler or written whole to a
// file; the platform's preview of the same page.
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/core/WholeFile.h"
#include "platform/ui/PrintSpooler.h"

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <string>

class CView;
class QPagedPaintDevice;
class QPrinter;
class QWidget;
struct CPrintInfo;

class ViewPrinter {
public:
    ViewPrinter(CView& view, QWidget* pParent);

    // Asks the spooler and prepares the printer of Print Setup; shows the print dialog unless
    // pInfo->m_bDirect. FALSE when the user cancelled or there is nothing to print on.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // Prints the page on the prepared printer, or into its PDF file, written whole. A print that
    // cannot be made, or that the spooler refused, gets the platform's message. FALSE when
    // nothing was printed.
    BOOL Print(CPrintInfo* pInfo);
    // Shows the page in the platform's preview; nNumPreviewPages (0 or 1: one page, 2: two) is
    // the preview's page choice, updated when the preview closes. The preview's Print button
    // shows the print dialog over it and, once that is accepted, closes it and prints as File ›
    // Print does.
    void PrintPreview(UINT& nNumPreviewPages);

    // Draws the page on printer: the view's OnBeginPrinting, OnPrint and OnEndPrinting. FALSE when
    // the printer cannot start or the drawing fails (it raised an exception). shownScale: the
    // screen's device pixels per printer pixel where the page is shown on screen (the preview).
    BOOL PrintPage(QPagedPaintDevice& printer, CPrintInfo* pInfo, double shownScale = 1);

private:
    // The page as the printer prints it: its paper, orientation and resolution, the picture's
    // pixels stored without loss. None when the drawing failed.
    std::optional<QByteArray> MakePdf(const QPrinter& printer, CPrintInfo* pInfo);
    // The job the spooler took, or why it did not.
    Result<PrintSpooler::Job, std::string> SendToSpooler(const QPrinter& printer, const QByteArray& pdf) const;
    // The file written, as a message names it, or why it was not.
    Result<std::filesystem::path, std::string> WritePdfFile(
        const QPrinter& printer, const QByteArray& pdf, BOOL bDirect) const;
    // A print from the command line never replaces a file: beside the document's name as given,
    // it takes the first free name of "doc.pdf", "doc (2).pdf", ..., the name shortened where
    // the number would not fit, and leaves in `file` the name written or the last one tried.
    Result<FileStamp> WriteBesideTheDocument(const QByteArray& pdf, std::filesystem::path& file) const;
    void TellSent(const QPrinter& printer, const PrintSpooler::Job& job, BOOL bDirect) const;
    void TellWritten(const std::filesystem::path& file, BOOL bDirect) const;
    void Tell(const CString& text, BOOL bDirect) const;
    void Complain(const CString& text, BOOL bDirect) const;
    void ComplainOfSpooler(const std::string& problem, BOOL bDirect) const;
    CString Title() const;
    // The document's file, or an untitled document's name in the current folder.
    CString DocumentName() const;
    // Where a print without a printer goes: the document's file with ".pdf" added.
    std::filesystem::path PdfFile() const;
    std::filesystem::path PdfFileOf(const QPrinter& printer) const;

    CView& m_view;
    QWidget* m_pParent;
};
