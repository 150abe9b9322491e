/*
 * Adds the modal flag to the state Qt reports for a dialog, through interface objects that Factory
 * creates when Qt asks for one.
 */
#include "platform/ui/DialogAccessible.h"

#include <QDialog>

DialogAccessible::DialogAccessible(QDialog* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

QAccessible::State DialogAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = widget()->isModal();
    return state;
}

QAccessibleInterface* DialogAccessible::Factory(const QString& className, QObject* object)
{
    if (className == QStringLiteral("QDialog"))
        return new DialogAccessible(static_cast<QDialog*>(object));
    // Null lets Qt try its other factories.
    return nullptr;
}
