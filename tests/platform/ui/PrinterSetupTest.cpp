/*
 * Answers the modal Print Setup dialog from a timer callback, once with OK and once with Cancel,
 * and then reads the paper and orientation back from the printer. The settings are reached through
 * static functions and so outlive a test, which is why they are reset before and after it and
 * again before each case.
 */
#include "platform/ui/PrinterSetup.h"
#include "tests/support/PrintQString.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class PrintSetup : public testing::Test {
protected:
    void SetUp() override { PrinterSetup::Reset(); }
    void TearDown() override { PrinterSetup::Reset(); }
};

// Print Setup shows the printer, the paper and the orientation up front; OK keeps the choice,
// Cancel keeps what was there. Without a spooler the one printer is a PDF file.
TEST_F(PrintSetup, ChoosesThePrinterPaperAndOrientationUpFront)
{
    struct Case {
        bool accept;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
    };
    // Both cases pick A5 landscape in the dialog; the fields say what must hold afterwards. With
    // true that is A5 landscape, with false still the A4 portrait of the reset.
    for (const Case c : { Case { true, QPageSize::A5, QPageLayout::Landscape },
             Case { false, QPageSize::A4, QPageLayout::Portrait } }) {
        PrinterSetup::Reset();
        ASSERT_EQ(PrinterSetup::GetPrinter().pageLayout().pageSize().id(), QPageSize::A4);
        QStringList printers;
        QString title;
        // Queued before DoPrintSetup, which blocks in the dialog's event loop: the callback can
        // run only there.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            auto* printerChoice = dialog->findChild<QComboBox*>("printers");
            auto* papers = dialog->findChild<QComboBox*>("papers");
            auto* landscape = dialog->findChild<QRadioButton*>("landscape");
            // Without the reject the dialog would stay open and DoPrintSetup would never return,
            // so the test would hang instead of failing.
            if (!printerChoice || !papers || !landscape) {
                ADD_FAILURE() << "no printer, paper or orientation in " << dialog->metaObject()->className();
                dialog->reject();
                return;
            }
            for (int i = 0; i < printerChoice->count(); ++i)
                printers << printerChoice->itemText(i);
            papers->setCurrentIndex(papers->findText(QPageSize(QPageSize::A5).name()));
            landscape->click();
            dialog->findChild<QDialogButtonBox*>()
                ->button(c.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        EXPECT_EQ(PrinterSetup::DoPrintSetup(nullptr), c.accept ? TRUE : FALSE);

        EXPECT_EQ(title, "Print Setup");
        EXPECT_EQ(printers, QStringList { "Print to File (PDF)" });
        const QPageLayout page = PrinterSetup::GetPrinter().pageLayout();
        EXPECT_EQ(page.pageSize().id(), c.paper) << c.accept;
        EXPECT_EQ(page.orientation(), c.orientation) << c.accept;
    }
}

} // namespace
