#include "platform/ui/PrinterSetup.h"

#include "platform/gdi/QtString.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <memory>

namespace {

std::unique_ptr<QPrinter>& ThePrinter()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

bool HasPrinters()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

QPrinter& PrinterSetup::GetPrinter()
{
    std::unique_ptr<QPrinter>& printer = ThePrinter();
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

// The print dialog in a setup role: the printer (or a PDF file), and through its properties the
// paper and orientation. It prints nothing, so its accepting button says OK. The properties write
// the page into the printer at once; Cancel puts the page and the output back as they were.
BOOL PrinterSetup::DoPrintSetup(QWidget* pParent)
{
    QPrinter& printer = GetPrinter();
    const QPageLayout page = printer.pageLayout();
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString file = printer.outputFileName();
    // The PDF choice needs a file name to be accepted: the one an untitled document prints to.
    if (file.isEmpty())
        printer.setOutputFileName(QDir::current().absoluteFilePath(QStringLiteral("Untitled.pdf")));
    QPrintDialog dialog(&printer, pParent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    if (dialog.exec() == QDialog::Accepted)
        return TRUE;
    printer.setOutputFileName(file);
    printer.setOutputFormat(format);
    printer.setPageLayout(page);
    return FALSE;
}

BOOL PrinterSetup::SelectPrinter(const CString& printerName)
{
    const QString name = ToQString(printerName);
    if (!QPrinterInfo::availablePrinterNames().contains(name))
        return FALSE;
    GetPrinter().setPrinterName(name);
    return TRUE;
}

BOOL PrinterSetup::PrepareOutput(const CString& pdfPath)
{
    if (HasPrinters())
        return FALSE;
    QPrinter& printer = GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQString(pdfPath));
    return TRUE;
}

void PrinterSetup::Reset()
{
    ThePrinter().reset();
}
