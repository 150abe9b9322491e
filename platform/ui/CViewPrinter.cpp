/*
 * Runs a view's print job on the program's shared printer, or on the preview dialog's.
 * DoPreparePrinting settles where the output goes, and Print then paints it and records the
 * outcome. Print and PrintPreview both paint through PrintPage, which calls the view's begin, page
 * and end handlers in that order, so paper, PDF and preview share the same drawing code.
 */
#include "platform/ui/CViewPrinter.h"

#include "platform/core/CDocument.h"
#include "platform/core/CPrintInfo.h"
#include "platform/core/CView.h"
#include "platform/gdi/CPainterDC.h"
#include "platform/gdi/QtString.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CPrinterSetup.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <exception>
#include <iostream>

CViewPrinter::CViewPrinter(CView& view, QWidget* pParent) : m_view(view), m_pParent(pParent) {}

BOOL CViewPrinter::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->m_bPreview)
        return TRUE;
    QPrinter& printer = CPrinterSetup::GetPrinter();
    // Comes before the dialog and the direct exit, so both find the output already set to PDF when
    // there is no printer. The result is not needed, since either outcome can be printed to.
    CPrinterSetup::PrepareOutput(FromQString(PdfPath()));
    if (pInfo->m_bDirect)
        return TRUE;
    QPrintDialog dialog(&printer, m_pParent);
    dialog.setMinMax(static_cast<int>(pInfo->m_nMinPage), static_cast<int>(pInfo->m_nMaxPage));
    return dialog.exec() == QDialog::Accepted;
}

BOOL CViewPrinter::Print(CPrintInfo* pInfo)
{
    QPrinter& printer = CPrinterSetup::GetPrinter();
    const BOOL bMade = PrintPage(printer, pInfo);
    CPrinterSetup::SetLastPrintMade(bMade);
    if (!bMade)
        AfxMessageBox(u"Failed to start print job.");
    else if (pInfo->m_bDirect && printer.outputFormat() == QPrinter::PdfFormat)
        std::cerr << "Printed to " << QDir::toNativeSeparators(printer.outputFileName()).toStdString() << '\n';
    return bMade;
}

// nNumPreviewPages goes in and out: 2 opens facing pages, any other number a single page, and on
// return it holds 2 or 1 for the mode the user left. It stays unchanged when the view declines to
// prepare.
void CViewPrinter::PrintPreview(UINT& nNumPreviewPages)
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!m_view.OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog dialog(&CPrinterSetup::GetPrinter(), m_pParent);
    // The signal comes whenever the preview has to be painted again, so the view's handlers can
    // run several times with this same info.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [this, &info](QPrinter* printer) { PrintPage(*printer, &info); });
    QPrintPreviewWidget* pages = dialog.findChild<QPrintPreviewWidget*>();
    if (pages)
        pages->setViewMode(nNumPreviewPages == 2 ? QPrintPreviewWidget::FacingPagesView
                                                 : QPrintPreviewWidget::SinglePageView);
    dialog.exec();
    if (pages)
        nNumPreviewPages = pages->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
}

BOOL CViewPrinter::PrintPage(QPrinter& printer, CPrintInfo* pInfo)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return FALSE;
    CPainterDC dc(painter, printer.logicalDpiY());
    // Set before OnBeginPrinting, so the view can already measure the page, in the printer's
    // device pixels.
    pInfo->m_rectDraw = CRect(0, 0, printer.width(), printer.height());
    try {
        m_view.OnBeginPrinting(&dc, pInfo);
        // The last page is read again on each pass, so a view may change m_nMaxPage in its
        // handlers once it knows its length.
        for (UINT page = pInfo->m_nMinPage; page <= pInfo->m_nMaxPage; ++page) {
            // The painter starts on a first page, so pages 1 to 3 need only two newPage calls.
            if (page > pInfo->m_nMinPage)
                printer.newPage();
            pInfo->m_nCurPage = page;
            m_view.OnPrint(&dc, pInfo);
        }
        m_view.OnEndPrinting(&dc, pInfo);
    } catch (const std::exception&) {
        // A standard exception thrown by the view ends the job and is reported as a failed print
        // instead of passing through Qt's event loop.
        painter.end();
        return FALSE;
    }
    return painter.end();
}

// A saved document's PDF goes beside it with the suffix added, "/home/a/x.txt" giving
// "/home/a/x.txt.pdf"; an unsaved one goes to the current directory under its title.
QString CViewPrinter::PdfPath() const
{
    const CDocument* document = m_view.GetDocument();
    if (document && !document->GetPathName().IsEmpty())
        return ToQString(document->GetPathName()) + ".pdf";
    const QString title = document ? ToQString(document->GetTitle()) : QString();
    return QDir::current().absoluteFilePath((title.isEmpty() ? QString("Untitled") : title) + ".pdf");
}
