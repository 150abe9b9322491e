#include "platform/ui/BarPartAccessible.h"

#include <QSizeGrip>

BarPartAccessible::BarPartAccessible(QWidget* part, QAccessible::Role role) : QAccessibleWidget(part, role) {}

QAccessibleInterface* BarPartAccessible::Factory(const QString& className, QObject* object)
{
    if (auto* grip = qobject_cast<QSizeGrip*>(object))
        return new BarPartAccessible(grip, QAccessible::Client);
    // Qt's class for the gap is its own; only its name is known outside.
    if (className == QStringLiteral("QToolBarSeparator") && object->isWidgetType())
        return new BarPartAccessible(static_cast<QWidget*>(object), QAccessible::Separator);
    return nullptr;
}
