#include "platform/ui/DialogsOnScreen.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

void DialogsOnScreen::Install()
{
    [[maybe_unused]] static const bool installed = [] {
        qApp->installEventFilter(new DialogsOnScreen(qApp));
        return true;
    }();
}

// Only the size: the dialog, once shown, places itself over its parent and inside the screen.
void DialogsOnScreen::Fit(QWidget& dialog)
{
    const QScreen* screen = dialog.screen();
    if (!screen)
        return;
    // The window manager's frame, once the dialog has one, must fit too.
    const QSize frame = dialog.frameGeometry().size() - dialog.size();
    dialog.resize(dialog.size().boundedTo(screen->availableGeometry().size() - frame));
}

bool DialogsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
            Fit(*dialog);
    return QObject::eventFilter(watched, event);
}
