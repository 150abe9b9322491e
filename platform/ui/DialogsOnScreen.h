#pragma once
// Every dialog the program shows, its own and the platform's (open and save, print, preview, print
// setup, message boxes), fits on the screen it opens on: no larger than the screen's free area and
// inside it, also after it grows (the print dialog's options), so that its buttons can always be
// reached.
#include <QObject>

class QWidget;

class DialogsOnScreen : public QObject {
public:
    // Once for the application: from then on every dialog is fitted as it is shown.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void Fit(QWidget& dialog);
    static void KeepInside(QWidget& dialog);
};
