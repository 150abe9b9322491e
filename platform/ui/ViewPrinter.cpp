#include "platform/ui/ViewPrinter.h"

#include "platform/core/CDocument.h"
#include "platform/core/CPrintInfo.h"
#include "platform/core/CView.h"
#include "platform/core/FileName.h"
#include "platform/core/WholeFile.h"
#include "platform/gdi/PainterDC.h"
#include "platform/gdi/QtString.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/PrinterSetup.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <exception>
#include <iostream>

ViewPrinter::ViewPrinter(CView& view, QWidget* pParent) : m_view(view), m_pParent(pParent) {}

BOOL ViewPrinter::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->m_bPreview)
        return TRUE;
    QPrinter& printer = PrinterSetup::GetPrinter();
    PrinterSetup::PrepareOutput(StringFromPath(PdfFile()));
    if (pInfo->m_bDirect)
        return TRUE;
    QPrintDialog dialog(&printer, m_pParent);
    dialog.setMinMax(static_cast<int>(pInfo->m_nMinPage), static_cast<int>(pInfo->m_nMaxPage));
    return dialog.exec() == QDialog::Accepted;
}

BOOL ViewPrinter::Print(CPrintInfo* pInfo)
{
    QPrinter& printer = PrinterSetup::GetPrinter();
    const BOOL bToFile = printer.outputFormat() == QPrinter::PdfFormat;
    const BOOL bMade = bToFile ? PrintToPdfFile(printer, pInfo) : PrintPage(printer, pInfo);
    if (!bMade && !bToFile)
        AfxMessageBox(u"Failed to start print job.");
    else if (bMade && pInfo->m_bDirect && bToFile)
        std::cerr << "Printed to " << PdfFileOf(printer).native() << '\n';
    return bMade;
}

// The page is made in memory and the file written whole, so that a full disk or a link at the
// file's name can neither leave half a PDF nor change another file.
BOOL ViewPrinter::PrintToPdfFile(const QPrinter& printer, CPrintInfo* pInfo)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setPdfVersion(printer.pdfVersion());
    writer.setCreator(printer.creator());
    writer.setTitle(printer.docName());
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    if (!PrintPage(writer, pInfo)) {
        AfxMessageBox(u"Failed to start print job.");
        return FALSE;
    }
    const std::filesystem::path file = PdfFileOf(printer);
    const int error = WriteWholeFile(file, std::string_view(pdf.data().constData(), size_t(pdf.data().size()))).error;
    if (error != 0)
        AfxMessageBox(FileErrorMessage(StringFromPath(file), error));
    return error == 0;
}

void ViewPrinter::PrintPreview(UINT& nNumPreviewPages)
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!m_view.OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog dialog(&PrinterSetup::GetPrinter(), m_pParent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
        [this, &info](QPrinter* printer) { PrintPage(*printer, &info); });
    QPrintPreviewWidget* pages = dialog.findChild<QPrintPreviewWidget*>();
    if (pages)
        pages->setViewMode(
            nNumPreviewPages == 2 ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
    dialog.exec();
    if (pages)
        nNumPreviewPages = pages->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
}

BOOL ViewPrinter::PrintPage(QPagedPaintDevice& printer, CPrintInfo* pInfo)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return FALSE;
    PainterDC dc(painter, printer.logicalDpiY());
    pInfo->m_rectDraw = CRect(0, 0, printer.width(), printer.height());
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

std::filesystem::path ViewPrinter::PdfFile() const
{
    const CDocument* document = m_view.GetDocument();
    if (document && !document->GetPathName().IsEmpty())
        return PathFromString(document->GetPathName() + u".pdf");
    const CString title = document && !document->GetTitle().IsEmpty() ? document->GetTitle() : CString(u"Untitled");
    return std::filesystem::current_path() / PathFromString(title + u".pdf");
}

// The file as its bytes: the document's PDF file unless the print dialog chose another.
std::filesystem::path ViewPrinter::PdfFileOf(const QPrinter& printer) const
{
    const std::filesystem::path file = PdfFile();
    if (printer.outputFileName() == ToQString(StringFromPath(file)))
        return file;
    return QFile::encodeName(printer.outputFileName()).toStdString();
}
