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
    m_printers->addItem(QCoreApplication::translate("PrintSetupDialog", "Print to File (PDF)"), QString());
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty();
    m_printers->setCurrentIndex(
        toFile ? m_printers->count() - 1 : std::max(0, m_printers->findData(printer.printerName())));
    ShowPapersOf(ChosenPrinter());
    if (const int current = m_papers->findData(int(printer.pageLayout().pageSize().id())); current >= 0)
        m_papers->setCurrentIndex(current);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    connect(m_printers, &QComboBox::currentIndexChanged, this, [this] { ShowPapersOf(ChosenPrinter()); });

    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(QCoreApplication::translate("PrintSetupDialog", "P&rinter:"), m_printers);
    form->addRow(QCoreApplication::translate("PrintSetupDialog", "P&aper:"), m_papers);
    form->addRow(QCoreApplication::translate("PrintSetupDialog", "Orientation:"), orientation);
    form->addRow(buttons);
}

// The printer's own papers, its default chosen; a PDF file's keep the paper shown.
void PrintSetupDialog::ShowPapersOf(const QString& printerName)
{
    const QVariant shown = m_papers->currentData();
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
    for (const QPageSize& paper : papers)
        m_papers->addItem(paper.name(), int(paper.id()));
    const int index = chosen.isValid() ? m_papers->findData(int(chosen.id())) : m_papers->findData(shown);
    m_papers->setCurrentIndex(std::max(0, index));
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
    m_printer.setPageSize(QPageSize(QPageSize::PageSizeId(m_papers->currentData().toInt())));
    m_printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}
