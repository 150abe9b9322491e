#include "platform/ui/DialogsOnScreen.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

#include <algorithm>

void DialogsOnScreen::Install()
{
    [[maybe_unused]] static const bool installed = [] {
        qApp->installEventFilter(new DialogsOnScreen(qApp));
        return true;
    }();
}

void DialogsOnScreen::Fit(QWidget& dialog)
{
    const QScreen* screen = dialog.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The window manager's frame, once the dialog has one, must fit too.
    const QSize frame = dialog.frameGeometry().size() - dialog.size();
    dialog.resize(dialog.size().boundedTo(room.size() - frame));
    const QRect placed = dialog.frameGeometry();
    dialog.move(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() + 1 - placed.width())),
        std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
}

bool DialogsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
            Fit(*dialog);
    return QObject::eventFilter(watched, event);
}
