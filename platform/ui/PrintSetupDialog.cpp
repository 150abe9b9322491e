/*
 * Fills the dialog from a QPrinter and, on Apply, writes the choice back to it. The printer box
 * drives the paper box: a new printer refills the papers through ShowPapersOf, which keeps
 * m_shownPapers in step with the box, so that an index into one is an index into the other. Until
 * Apply is called the QPrinter is only read.
 */
#include "platform/ui/PrintSetupDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>

#include <algorithm>

namespace {

// What a PDF file can be printed on: the common papers.
const QList<QPageSize::PageSizeId> kFilePapers = { QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5,
    QPageSize::Letter, QPageSize::Legal, QPageSize::Executive };

} // namespace

PrintSetupDialog::PrintSetupDialog(QPrinter& printer, const QStringList& printers, QWidget* pParent) :
    QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
    m_printer(printer),
    m_printers(new QComboBox),
    m_papers(new QComboBox),
    m_portrait(new QRadioButton(QCoreApplication::translate("PrintSetupDialog", "&Portrait"))),
    m_landscape(new QRadioButton(QCoreApplication::translate("PrintSetupDialog", "&Landscape")))
{
    setWindowTitle(QCoreApplication::translate("PrintSetupDialog", "Print Setup"));
    m_printers->setObjectName(QStringLiteral("printers"));
    m_papers->setObjectName(QStringLiteral("papers"));
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape->setObjectName(QStringLiteral("landscape"));
    for (const QString& name : printers)
        m_printers->addItem(name, name);
    // The empty data marks the PDF entry for ChosenPrinter. It must stay last, as the selection
    // below finds it by count: after two printers it is 3 - 1 = 2.
    m_printers->addItem(QCoreApplication::translate("PrintSetupDialog", "Print to File (PDF)"), QString());
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty();
    // A printer that is not in the list gives -1 from findData, raised to 0, the first entry.
    m_printers->setCurrentIndex(
        toFile ? m_printers->count() - 1 : std::max(0, m_printers->findData(printer.printerName())));
    // Filling the list selects the printer's default paper, so the paper already set in the
    // QPrinter is selected afterwards; if it is not offered, the default stays.
    ShowPapersOf(ChosenPrinter());
    if (const int current = IndexOf(printer.pageLayout().pageSize()); current >= 0)
        m_papers->setCurrentIndex(current);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // Connected only after the first fill, as adding and selecting printers above would also
    // refill the papers.
    connect(m_printers, &QComboBox::currentIndexChanged, this, [this] { ShowPapersOf(ChosenPrinter()); });

    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    // Holds the dialog at its size hint, so it follows the paper box when the names change in
    // width.
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(QCoreApplication::translate("PrintSetupDialog", "P&rinter:"), m_printers);
    form->addRow(QCoreApplication::translate("PrintSetupDialog", "P&aper:"), m_papers);
    form->addRow(QCoreApplication::translate("PrintSetupDialog", "Orientation:"), orientation);
    form->addRow(buttons);
}

// A paper is known by its key: papers of one size may have several names ("US Letter", "ANSI A"),
// and the one chosen is the one the job asks for.
int PrintSetupDialog::IndexOf(const QPageSize& paper) const
{
    const auto found
        = std::ranges::find_if(m_shownPapers, [&](const QPageSize& shown) { return shown.key() == paper.key(); });
    return found == m_shownPapers.end() ? -1 : int(found - m_shownPapers.begin());
}

// The printer's own papers, its default chosen; a PDF file's keep the paper shown.
void PrintSetupDialog::ShowPapersOf(const QString& printerName)
{
    // Taken before the list is replaced below. On the first call the box is empty, its index is -1
    // and this is an invalid size.
    const QPageSize shown = m_papers->currentIndex() >= 0 ? m_shownPapers.value(m_papers->currentIndex()) : QPageSize();
    QList<QPageSize> papers;
    QPageSize chosen;
    if (printerName.isEmpty()) {
        for (const QPageSize::PageSizeId id : kFilePapers)
            papers << QPageSize(id);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        papers = info.supportedPageSizes();
        chosen = info.defaultPageSize();
    }
    m_papers->clear();
    m_shownPapers = papers;
    for (const QPageSize& paper : papers)
        m_papers->addItem(paper.name(), int(paper.id()));
    // With no valid default the paper shown before is looked for, and failing that the first is
    // taken. An empty list leaves nothing selected.
    m_papers->setCurrentIndex(std::max(0, IndexOf(chosen.isValid() ? chosen : shown)));
}

QString PrintSetupDialog::ChosenPrinter() const
{
    return m_printers->currentData().toString();
}

void PrintSetupDialog::Apply()
{
    const QString name = ChosenPrinter();
    if (name.isEmpty()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(name);
    }
    // Set after the printer, since changing the printer or format can alter the page layout. With
    // no paper selected, value() returns an invalid size instead of reading outside the list.
    m_printer.setPageSize(m_shownPapers.value(m_papers->currentIndex()));
    m_printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}
