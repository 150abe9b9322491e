#include "platform/ui/BarPartAccessible.h"

#include <QSizeGrip>
#include <QToolBar>

BarPartAccessible::BarPartAccessible(QWidget* part, QAccessible::Role role) : QAccessibleWidget(part, role) {}

QAccessibleInterface* BarPartAccessible::Factory(const QString& className, QObject* object)
{
    if (auto* grip = qobject_cast<QSizeGrip*>(object))
        return new BarPartAccessible(grip, QAccessible::Client);
    // Qt's class for the gap is its own; only its name is known outside.
    if (className == QStringLiteral("QToolBarSeparator") && object->isWidgetType())
        return new BarPartAccessible(static_cast<QWidget*>(object), QAccessible::Separator);
    // Qt names a tool bar by the title it had when first read (the floating bar's caption); this
    // one is named by its accessible name, the platform's word for a tool bar.
    if (auto* bar = qobject_cast<QToolBar*>(object))
        return new BarPartAccessible(bar, QAccessible::ToolBar);
    return nullptr;
}
