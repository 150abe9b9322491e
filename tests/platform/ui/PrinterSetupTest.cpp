#include "platform/ui/PrinterSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPageLayout>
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

// The user picks Landscape in the printer's properties, then leaves Print Setup with OK or Cancel.
TEST_F(PrintSetup, ChoosesThePrinterAndThroughItsPropertiesThePageOrientation)
{
    struct Case {
        bool accept;
        QPageLayout::Orientation kept;
    };
    for (const Case c : { Case { true, QPageLayout::Landscape }, Case { false, QPageLayout::Portrait } }) {
        PrinterSetup::Reset();
        ASSERT_EQ(PrinterSetup::GetPrinter().pageLayout().orientation(), QPageLayout::Portrait);
        QStringList choices;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            auto* printers = dialog->findChild<QComboBox*>("printers");
            auto* properties = dialog->findChild<QPushButton*>("properties");
            if (!printers || !properties) {
                ADD_FAILURE() << "no printer chooser in " << dialog->metaObject()->className();
                dialog->reject();
                return;
            }
            for (int i = 0; i < printers->count(); ++i)
                choices << printers->itemText(i);
            QTimer::singleShot(0, [&, dialog] {
                auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(page, dialog);
                page->findChild<QRadioButton*>("landscape")->click();
                page->accept();
                QTimer::singleShot(0, dialog, [&, dialog] {
                    // Nothing stands between the user and OK: no question, no complaint about the file.
                    QTimer::singleShot(0, dialog, [dialog] {
                        if (QWidget* question = QApplication::activeModalWidget(); question && question != dialog) {
                            ADD_FAILURE()
                                << "asked: " << question->findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
                            question->close();
                            dialog->reject();
                        }
                    });
                    dialog->findChild<QDialogButtonBox*>()
                        ->button(c.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                        ->click();
                });
            });
            properties->click();
        });
        testing::internal::CaptureStderr();
        EXPECT_EQ(PrinterSetup::DoPrintSetup(nullptr), c.accept ? TRUE : FALSE);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(said.find("Cannot be used"), std::string::npos) << said;
        EXPECT_EQ(title, "Print Setup");
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            EXPECT_TRUE(choices.contains(name)) << name.toStdString();
        EXPECT_TRUE(choices.contains("Print to File (PDF)")) << choices.join(", ").toStdString();
        EXPECT_EQ(PrinterSetup::GetPrinter().pageLayout().orientation(), c.kept) << c.accept;
        if (!c.accept) {
            EXPECT_EQ(PrinterSetup::GetPrinter().outputFileName(), "");
        }
    }
}

} // namespace
