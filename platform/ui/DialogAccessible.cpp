/*
 * Adds the modal flag to the state Qt reports for a dialog and, independently of that, sets
 * accessible names on its buttons.
 */
#include "platform/ui/DialogAccessible.h"

#include "platform/ui/MenuItemAccessible.h"

#include <QAbstractButton>
#include <QDialog>
#include <QRegularExpression>

DialogAccessible::DialogAccessible(QDialog* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

QAccessible::State DialogAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = widget()->isModal();
    return state;
}

QAccessibleInterface* DialogAccessible::Factory(const QString& className, QObject* object)
{
    // The name match is what justifies the static_cast; null lets Qt try its other factories.
    if (className == QStringLiteral("QDialog"))
        return new DialogAccessible(static_cast<QDialog*>(object));
    return nullptr;
}

void DialogAccessible::NameButtonsPlainly(QWidget& dialog)
{
    // Anchored at the end with one character after the ampersand: "Open(&O)" matches,
    // "Open(&O)..." does not.
    static const QRegularExpression bracketed(QStringLiteral(u"\\(&.\\)$"));
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->accessibleName().isEmpty() && button->text().contains(bracketed))
            button->setAccessibleName(CommandName(button->text()));
}
