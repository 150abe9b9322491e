#include "platform/ui/PrinterSetup.h"

#include "platform/text/QtString.h"
#include "platform/ui/PrintSetupDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>

namespace {

// Where Qt's printer support keeps the options chosen in a printer's properties: name, value, ...
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
// Qt's own resolution for a printer whose spooler does not say: a PDF file has no pixels.
constexpr int kFileResolution = 1200;

// Held by pointer so that Reset can drop the printer and GetPrinter can build a new one from the
// spooler's defaults of that moment.
std::unique_ptr<QPrinter>& ThePrinter()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// What the spooler said when last asked; none before the first question.
std::optional<PrintSpooler::Queues>& KnownQueues()
{
    static std::optional<PrintSpooler::Queues> queues;
    return queues;
}

CString& GivenName()
{
    static CString name;
    return name;
}

// Why the printer prints into a file, if it does: the user chose it, or no spooler answered.
enum class ToFile { No, Chosen, ForWantOfASpooler };

struct FileOutput {
    ToFile why = ToFile::No;
    QString queueBefore; // the printer in use before the spooler went away
};

FileOutput& Output()
{
    static FileOutput output;
    return output;
}

// After a dialog: a file chosen there is the user's choice; a printer ends the file.
void NoteChoice(const QPrinter& printer, QPrinter::OutputFormat formatBefore)
{
    if (printer.outputFormat() == QPrinter::NativeFormat)
        Output() = {};
    else if (formatBefore == QPrinter::NativeFormat)
        Output() = { ToFile::Chosen, {} };
}

// The page of a print without a printer: Qt's own default paper, upright, at a file's resolution.
void UseFilePage(QPrinter& printer)
{
    printer.setResolution(kFileResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    printer.setFullPage(true);
}

bool& PictureFitsThePage()
{
    static bool fits = false;
    return fits;
}

// The printer's paper and resolution as its queue has them by default.
void ApplyQueueDefaults(QPrinter& printer)
{
    // Without a printer name there is no queue to ask, and the printer keeps the paper and
    // resolution it has.
    if (printer.printerName().isEmpty())
        return;
    const std::optional<PrintSpooler::QueueDefaults> defaults
        = PrintSpooler::DefaultsOf(printer.printerName().toStdString());
    if (!defaults)
        return;
    // A size of 0 means that the queue did not say. FuzzyMatch takes a size slightly off a
    // standard one for that standard, so JobOptions can name the paper instead of meeting a custom
    // size.
    if (defaults->widthMm > 0 && defaults->heightMm > 0)
        printer.setPageSize(QPageSize(
            QSizeF(defaults->widthMm, defaults->heightMm), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    if (defaults->dpi > 0)
        printer.setResolution(defaults->dpi);
}

// "600dpi" gives 600 and "1200x600dpi" gives 1200, the first number. Text without a number gives
// 0, which Resolution() passes over.
int ResolutionOption(const QString& value)
{
    QString number = value;
    number.remove(QStringLiteral("dpi"));
    return number.section(QLatin1Char('x'), 0, 0).toInt();
}

// An engine that does not know the property returns an invalid variant, which converts to an empty
// list, so callers need no case for it.
QStringList CupsOptions(const QPrinter& printer)
{
    QPrintEngine* engine = printer.printEngine();
    return engine ? engine->property(kCupsOptions).toStringList() : QStringList();
}

} // namespace

const PrintSpooler::Queues& PrinterSetup::Connect()
{
    // Lifts an earlier bypass and rereads the user's address, which has to be done before the
    // worker thread uses that address.
    PrintSpooler::Bypass(false);
    // The launch policy matters: a deferred call would never report ready, and the loop below
    // would not end.
    std::future<PrintSpooler::Queues> asked = std::async(std::launch::async, &PrintSpooler::ListQueues);
    // An answering spooler answers at once; only a slow one has the window go on painting.
    if (asked.wait_for(std::chrono::milliseconds(250)) != std::future_status::ready)
        while (
            asked.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready && QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    // Blocks for whatever time is left, which is how the wait is completed when there is no
    // application object to process events.
    KnownQueues() = asked.get();
    // Keeps Qt's unbounded calls away from a spooler that is there but misbehaves. An absent one
    // needs no bypass, as nothing listens there to keep a call waiting.
    PrintSpooler::Bypass(
        KnownQueues()->reach == PrintSpooler::Reach::Silent || KnownQueues()->reach == PrintSpooler::Reach::Fails);
    return *KnownQueues();
}

QPrinter& PrinterSetup::GetPrinter()
{
    std::unique_ptr<QPrinter>& printer = ThePrinter();
    if (!printer) {
        if (!KnownQueues())
            Connect(); // Qt's own look for the default printer has no bound
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Comes before the queue's defaults, which replace it if the queue names a resolution;
        // without a queue it stays.
        printer->setResolution(kFileResolution);
        printer->setFullPage(true);
        ApplyQueueDefaults(*printer);
    }
    return *printer;
}

BOOL PrinterSetup::DoPrintSetup(QWidget* pParent)
{
    // Until the dialog opens, and again once it is closed.
    std::optional<PrintSpooler::Question> question(std::in_place);
    Connect();
    QPrinter& printer = GetPrinter();
    const QString printerBefore = printer.printerName();
    const QPageLayout pageBefore = printer.pageLayout();
    QStringList printers;
    for (const std::string& name : KnownQueues()->names)
        printers << QString::fromStdString(name);
    PrintSetupDialog dialog(printer, printers, pParent);
    question.reset();
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    question.emplace();
    const QPrinter::OutputFormat formatBefore = printer.outputFormat();
    // The PDF choice needs a file name: the one an untitled document prints to, until a print
    // names the document's.
    if (printer.outputFileName().isEmpty())
        printer.setOutputFileName(QDir::current().absoluteFilePath(
            QCoreApplication::translate("CSingleDocTemplate", "Untitled") + QStringLiteral(".pdf")));
    dialog.Apply();
    AdoptChosenPrinter(printerBefore, pageBefore, true);
    NoteChoice(printer, formatBefore);
    return TRUE;
}

BOOL PrinterSetup::DoPrintDialog(QPrintDialog& dialog)
{
    QPrinter& printer = GetPrinter();
    const QString printerBefore = printer.printerName();
    const QPageLayout pageBefore = printer.pageLayout();
    // Qt's dialog sets the printer's own default paper unless its printer properties were
    // accepted; after an accepted visit they stay among the dialog's children, else they are gone.
    bool bPaperChosen = false;
    if (auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties")))
        QObject::connect(properties, &QPushButton::clicked, &dialog,
            [&] { bPaperChosen = dialog.findChild<QDialog*>() != nullptr; });
    const QPrinter::OutputFormat formatBefore = printer.outputFormat();
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    AdoptChosenPrinter(printerBefore, pageBefore, bPaperChosen);
    NoteChoice(printer, formatBefore);
    return TRUE;
}

Result<void, std::string> PrinterSetup::SelectPrinter(const CString& printerName)
{
    using Selected = Result<void, std::string>;
    const PrintSpooler::Queues& queues = Connect();
    const QString name = ToQString(printerName);
    if (queues.reach != PrintSpooler::Reach::Answers) {
        const QString server = QString::fromStdString(PrintSpooler::Server());
        const QString why = queues.reach != PrintSpooler::Reach::Absent
            ? QCoreApplication::translate("PrinterSetup", "the print spooler at %1 %2")
                  .arg(server, QString::fromStdString(queues.problem))
            : PrintSpooler::IsLocal()
            ? QCoreApplication::translate("PrinterSetup", "no print spooler is running at %1").arg(server)
            : QCoreApplication::translate("PrinterSetup", "the print spooler at %1 cannot be reached").arg(server);
        return Selected::Failure(QCoreApplication::translate("PrinterSetup", "The printer %1 cannot be used: %2.")
                                     .arg(name, why)
                                     .toStdString());
    }
    const auto known = std::ranges::find_if(queues.names, [&](const std::string& queue) {
        return QString::fromStdString(queue).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (known == queues.names.end()) {
        return Selected::Failure(
            QCoreApplication::translate("PrinterSetup", "The printer %1 is not installed.").arg(name).toStdString());
    }
    QPrinter& printer = GetPrinter();
    printer.setPrinterName(QString::fromStdString(*known));
    ApplyQueueDefaults(printer);
    Output() = {};
    return {};
}

Result<void, std::string> PrinterSetup::PrepareOutput(const CString& pdfPath)
{
    QPrinter& printer = GetPrinter();
    const PrintSpooler::Reach reach = KnownQueues() ? KnownQueues()->reach : PrintSpooler::Reach::Absent;
    FileOutput& output = Output();
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()
        && reach != PrintSpooler::Reach::Absent)
        return {};
    if (output.why == ToFile::Chosen && printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setOutputFileName(ToQString(pdfPath));
        return {};
    }
    // A file that stood in for a spooler gone gives way to the printer once the spooler is back.
    if (output.why == ToFile::ForWantOfASpooler && reach == PrintSpooler::Reach::Answers) {
        const std::vector<std::string>& names = KnownQueues()->names;
        const std::string before = output.queueBefore.toStdString();
        const std::string queue = std::ranges::find(names, before) != names.end() ? before : KnownQueues()->defaultName;
        if (!queue.empty()) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(QString::fromStdString(queue));
            ApplyQueueDefaults(printer);
            output = {};
            return {};
        }
    }
    if (KnownQueues() && !KnownQueues()->names.empty())
        return Result<void, std::string>::Failure(QCoreApplication::translate(
            "PrinterSetup", "No printer is the default: name one with /pt, or choose one in the print dialog.")
                                                      .toStdString());
    // A printer chosen before the spooler went away is gone with it: the print goes where it goes
    // when no spooler ran from the start, beside the document, on a file's page.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        output.queueBefore = printer.printerName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        UseFilePage(printer);
    }
    output.why = ToFile::ForWantOfASpooler;
    printer.setOutputFileName(ToQString(pdfPath));
    return {};
}

void PrinterSetup::AdoptChosenPrinter(const QString& printerBefore, const QPageLayout& pageBefore, bool bPaperChosen)
{
    QPrinter& printer = GetPrinter();
    const QPageLayout chosen = printer.pageLayout();
    // PDF output does not count as another printer, as it has no queue whose defaults could apply.
    const bool bOtherPrinter
        = printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() != printerBefore;
    if (bOtherPrinter)
        ApplyQueueDefaults(printer);
    // Paper chosen in the dialog goes back over the queue's defaults applied just above, which is
    // why it was saved first. Without such a choice the same printer gets its earlier page back,
    // and another printer keeps its queue's paper.
    if (bPaperChosen)
        printer.setPageLayout(chosen);
    else if (!bOtherPrinter)
        printer.setPageLayout(pageBefore);
    // Comes last because a page layout carries a full-page setting of its own, which the calls
    // above may have brought in.
    printer.setFullPage(true);
}

int PrinterSetup::Resolution(const QPrinter& printer)
{
    const QStringList options = CupsOptions(printer);
    // The list alternates names and values, and the bound skips a last name without a value. The
    // first resolution option with a usable number wins.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == QLatin1String("Resolution") || options[i] == QLatin1String("printer-resolution"))
            if (const int dpi = ResolutionOption(options[i + 1]); dpi > 0)
                return dpi;
    return printer.resolution();
}

PrintSpooler::JobOptions PrinterSetup::JobOptions(const QPrinter& printer)
{
    PrintSpooler::JobOptions options;
    const QStringList chosen = CupsOptions(printer);
    // The two orientation options are left out of the job; the other options pass unchanged.
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        if (chosen[i] != QLatin1String("landscape") && chosen[i] != QLatin1String("orientation-requested"))
            options.emplace_back(chosen[i].toStdString(), chosen[i + 1].toStdString());
    // A standard size goes by its key, such as A4. For a custom size no media is added here.
    if (const QPageSize paper = printer.pageLayout().pageSize(); paper.id() != QPageSize::Custom)
        options.emplace_back("media", paper.key().toStdString());
    // A single copy adds nothing. Three collated copies add copies=3 and collate=true.
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", std::to_string(printer.copyCount()));
        options.emplace_back("collate", printer.collateCopies() ? "true" : "false");
    }
    return options;
}

bool PrinterSetup::SpoolerOutOfReach()
{
    return KnownQueues() && KnownQueues()->reach == PrintSpooler::Reach::Absent && !PrintSpooler::IsLocal();
}

void PrinterSetup::SetNameAsGiven(const CString& fileName)
{
    GivenName() = fileName;
}

const CString& PrinterSetup::NameAsGiven()
{
    return GivenName();
}

void PrinterSetup::SetFitToPage(bool bFit)
{
    PictureFitsThePage() = bFit;
}

bool PrinterSetup::FitToPage()
{
    return PictureFitsThePage();
}

void PrinterSetup::Reset()
{
    Output() = {};
    PictureFitsThePage() = false;
    ThePrinter().reset();
    KnownQueues().reset();
    GivenName().Empty();
}
