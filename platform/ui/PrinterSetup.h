#pragma once
// The printer and page that every print of the program uses: the system's default printer until
// Print Setup or the command line chose another, and a PDF file where no printer is installed.
#include "platform/core/CString.h"

class QPrinter;
class QWidget;

class PrinterSetup {
public:
    static QPrinter& GetPrinter();
    // The platform's printer set-up: the printer, and its paper and orientation; FALSE when cancelled.
    static BOOL DoPrintSetup(QWidget* pParent);
    // Prints on the named printer from now on; FALSE when there is no such printer.
    static BOOL SelectPrinter(const CString& printerName);
    // Sends the next print to a PDF file when no printer is installed; the file is pdfPath.
    // TRUE when the print goes to that file.
    static BOOL PrepareOutput(const CString& pdfPath);
    // Forgets the printer and page chosen (the program's end, and tests).
    static void Reset();
};
