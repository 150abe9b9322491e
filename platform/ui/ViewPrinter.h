#pragma once
// Printing and print preview of one view: the print dialog, one page drawn by the view's OnPrint on
// the printer's surface, and the platform's preview of that page.
#include "platform/core/Types.h"

#include <filesystem>

class CView;
class QPagedPaintDevice;
class QPrinter;
class QWidget;
struct CPrintInfo;

class ViewPrinter {
public:
    ViewPrinter(CView& view, QWidget* pParent);

    // Prepares the printer of Print Setup; shows the print dialog unless pInfo->m_bDirect.
    // FALSE when the user cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // Prints the page on the prepared printer, or into its PDF file, written whole (WriteWholeFile);
    // a print that cannot be made gets the platform's message. FALSE when nothing was printed.
    BOOL Print(CPrintInfo* pInfo);
    // Shows the page in the platform's preview; nNumPreviewPages (0 or 1: one page, 2: two) is
    // the preview's page choice, updated when the preview closes.
    void PrintPreview(UINT& nNumPreviewPages);

    // Draws the page on printer: the view's OnBeginPrinting, OnPrint and OnEndPrinting. FALSE when
    // the printer cannot start or the drawing fails (it raised an exception).
    BOOL PrintPage(QPagedPaintDevice& printer, CPrintInfo* pInfo);

private:
    BOOL PrintToPdfFile(const QPrinter& printer, CPrintInfo* pInfo);
    // Where a print without a printer goes: the document's file with ".pdf" added.
    std::filesystem::path PdfFile() const;
    std::filesystem::path PdfFileOf(const QPrinter& printer) const;

    CView& m_view;
    QWidget* m_pParent;
};
