#pragma once
// The printer and page that every print of the program uses: the spooler's default printer, on its
// own paper and at its own resolution, until Print Setup, the print dialog or the command line
// chose another; a PDF file where no printer is installed. The picture goes at the paper's
// top-left corner, whatever margins the printer's description gives.
#include "platform/core/CString.h"
#include "platform/core/Result.h"
#include "platform/ui/PrintSpooler.h"

#include <string>

class QPageLayout;
class QPrintDialog;
class QPrinter;
class QString;
class QWidget;

class PrinterSetup {
public:
    // Asks the spooler which printers there are, waiting at most PrintSpooler::AnswerTime() while
    // the window goes on painting. Until the next call, Qt's own printer lists see the printers
    // of a spooler that answered, and none of one that did not answer properly.
    static const PrintSpooler::Queues& Connect();
    static QPrinter& GetPrinter();
    // The platform's printer set-up: the printer, and its paper and orientation; FALSE when cancelled.
    static BOOL DoPrintSetup(QWidget* pParent);
    // Prints on the named printer (in any case, as the spooler takes names) from now on. Fails,
    // with the message for the user, when there is no such printer or no spooler to ask.
    static Result<void, std::string> SelectPrinter(const CString& printerName);
    // Sends the next print to the file pdfPath when no printer is installed. Fails, with the
    // message for the user, when there are printers but none is the default.
    static Result<void, std::string> PrepareOutput(const CString& pdfPath);
    // Shows the platform's print dialog on the printer; FALSE when cancelled. The paper and
    // orientation hold unless they were chosen in the dialog's printer properties; another
    // printer chosen there brings its own.
    static BOOL DoPrintDialog(QPrintDialog& dialog);
    // The printer's pixels per inch for this print: the resolution chosen among the printer's
    // options, else the printer's own.
    static int Resolution(const QPrinter& printer);
    // What the job asks of the spooler beyond its PDF: copies and the options chosen in the
    // printer's properties.
    static PrintSpooler::JobOptions JobOptions(const QPrinter& printer);
    // The user's settings name a spooler away from this machine, and it could not be reached when
    // last asked.
    static bool SpoolerOutOfReach();
    // The document's name as the command line gave it (relative, or through a link): a print
    // from there without a printer goes beside that name. Empty when not printing from there.
    static void SetNameAsGiven(const CString& fileName);
    static const CString& NameAsGiven();
    // Whether the picture is printed fitted to the paper's printable area, composed anew there at
    // the printer's resolution, rather than one picture pixel to one printer pixel at the paper's
    // corner; chosen in the print dialog's options, for the rest of the session.
    static void SetFitToPage(bool bFit);
    static bool FitToPage();
    // Forgets the printer and page chosen, the fitting and the name given (the program's end, and tests).
    static void Reset();

private:
    // A printer chosen in a dialog brings its own paper and resolution, unless bPaperChosen: the
    // paper was chosen there too. Call after the dialog with what the printer had before it.
    static void AdoptChosenPrinter(const QString& printerBefore, const QPageLayout& pageBefore, bool bPaperChosen);
};
