/*
 * Builds the two radio buttons, checks one from PrinterSetup's present choice and reports the
 * user's; it stores nothing back itself.
 */
#include "platform/ui/PictureSizeOption.h"

#include "platform/ui/PrinterSetup.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QVBoxLayout>

PictureSizeOption::PictureSizeOption() :
    m_actual(
        new QRadioButton(QCoreApplication::translate("PictureSizeOption", "&Actual pixels at the paper's corner"))),
    m_fit(new QRadioButton(QCoreApplication::translate("PictureSizeOption", "F&it to the printable area")))
{
    // The print dialog labels an option tab with its window title.
    setWindowTitle(QCoreApplication::translate("PictureSizeOption", "Picture"));
    m_actual->setObjectName(QStringLiteral("actualPixels"));
    m_fit->setObjectName(QStringLiteral("fitToPage"));
    (PrinterSetup::FitToPage() ? m_fit : m_actual)->setChecked(true);
    // The layout gives both buttons this parent, which owns them and makes them exclusive.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_actual);
    layout->addWidget(m_fit);
    layout->addStretch();
}

bool PictureSizeOption::FitToPage() const
{
    return m_fit->isChecked();
}
