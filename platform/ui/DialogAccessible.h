#pragma once
// What assistive technology learns of the program's own dialogs: Qt's reading, and whether the
// dialog is modal, which Qt does not say.
#include <QAccessibleWidget>

class QDialog;

class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(QDialog* dialog);

    QAccessible::State state() const override;

    // Qt's accessibility factory: this interface for a plain QDialog, nothing for other objects
    // (Qt's own dialogs are of their own classes).
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // Names each button of the dialog, the program's or Qt's, whose text ends in a mnemonic in
    // brackets ("纵向(&P)") by its text without it, where Qt would say "纵向(P)".
    static void NameButtonsPlainly(QWidget& dialog);
};
