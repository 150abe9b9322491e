#include "platform/ui/DialogsOnScreen.h"

#include "platform/ui/DialogAccessible.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

void DialogsOnScreen::Install()
{
    [[maybe_unused]] static const bool installed = [] {
        qApp->installEventFilter(new DialogsOnScreen(qApp));
        return true;
    }();
}

// A dialog larger than the screen's free area is made smaller at once; one that sticks out of it,
// as it was placed or once it has grown, is moved back inside when the event is over, after the
// dialog has placed itself.
void DialogsOnScreen::Fit(QWidget& dialog)
{
    const QScreen* screen = dialog.screen();
    if (!screen)
        return;
    // The window manager's frame, once the dialog has one, must fit too.
    const QSize frame = dialog.frameGeometry().size() - dialog.size();
    const QSize fitted = dialog.size().boundedTo(screen->availableGeometry().size() - frame);
    if (fitted != dialog.size())
        dialog.resize(fitted);
    QTimer::singleShot(0, &dialog, [&dialog] { KeepInside(dialog); });
}

void DialogsOnScreen::KeepInside(QWidget& dialog)
{
    const QScreen* screen = dialog.screen();
    if (!screen || !dialog.isVisible())
        return;
    const QRect room = screen->availableGeometry();
    const QRect placed = dialog.frameGeometry();
    const QPoint inside(
        std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() + 1 - placed.width())),
        std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
    if (inside != placed.topLeft())
        dialog.move(inside);
}

// Shown, and each time it grows or shrinks while shown.
bool DialogsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        if (auto* dialog = qobject_cast<QDialog*>(watched);
            dialog && dialog->isWindow() && (event->type() == QEvent::Show || dialog->isVisible())) {
            Fit(*dialog);
            // Every dialog passes here as it shows: its buttons get names a screen reader says plainly.
            if (event->type() == QEvent::Show)
                DialogAccessible::NameButtonsPlainly(*dialog);
        }
    return QObject::eventFilter(watched, event);
}
