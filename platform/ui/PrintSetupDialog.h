#pragma once
// Print Setup as a page set-up: the printer (or a PDF file), its paper and the orientation, all
// up front. The printer chosen here is the one Print and Print Preview then use.
#include <QDialog>
#include <QList>
#include <QPageSize>

class QComboBox;
class QPrinter;
class QRadioButton;

class PrintSetupDialog : public QDialog {
public:
    // printers: the spooler's printers, offered before a PDF file.
    PrintSetupDialog(QPrinter& printer, const QStringList& printers, QWidget* pParent);

    // Puts the choice into the printer: called when the user accepted.
    void Apply();

private:
    void ShowPapersOf(const QString& printerName);
    QString ChosenPrinter() const;             // empty for a PDF file
    int IndexOf(const QPageSize& paper) const; // -1 when not shown

    QPrinter& m_printer;
    QComboBox* m_printers;
    QComboBox* m_papers;
    QList<QPageSize> m_shownPapers; // as m_papers lists them
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
};
