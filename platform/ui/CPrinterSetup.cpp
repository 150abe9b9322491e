/*
 * Keeps one high-resolution QPrinter for the whole program, so that what the page setup dialog or
 * SelectPrinter changes on it holds for later printing and preview.
 */
#include "platform/ui/CPrinterSetup.h"

#include "platform/gdi/QtString.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

std::unique_ptr<QPrinter>& ThePrinter()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

BOOL lastPrintMade = FALSE;

bool HasPrinters()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

QPrinter& CPrinterSetup::GetPrinter()
{
    std::unique_ptr<QPrinter>& printer = ThePrinter();
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

BOOL CPrinterSetup::DoPrintSetup(QWidget* pParent)
{
    QPageSetupDialog dialog(&GetPrinter(), pParent);
    return dialog.exec() == QDialog::Accepted;
}

BOOL CPrinterSetup::SelectPrinter(const CString& printerName)
{
    const QString name = ToQString(printerName);
    if (!QPrinterInfo::availablePrinterNames().contains(name))
        return FALSE;
    GetPrinter().setPrinterName(name);
    return TRUE;
}

// TRUE means no printer is installed and output now goes to the PDF file pdfPath; FALSE means one
// exists and the shared printer is left as it was.
BOOL CPrinterSetup::PrepareOutput(const CString& pdfPath)
{
    if (HasPrinters())
        return FALSE;
    QPrinter& printer = GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQString(pdfPath));
    return TRUE;
}

BOOL CPrinterSetup::LastPrintMade()
{
    return lastPrintMade;
}

void CPrinterSetup::SetLastPrintMade(BOOL bMade)
{
    lastPrintMade = bMade;
}

// Destroys the printer, so a reference taken from GetPrinter earlier must not be used afterwards;
// the next GetPrinter makes a new one with default settings.
void CPrinterSetup::Reset()
{
    ThePrinter().reset();
    lastPrintMade = FALSE;
}
