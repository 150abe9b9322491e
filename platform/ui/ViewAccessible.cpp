/*
 * Forwards name and description queries from a ViewWidget to the view it holds, leaving other
 * texts to QAccessibleWidget.
 */
#include "platform/ui/ViewAccessible.h"

#include "platform/text/QtString.h"
#include "platform/ui/ViewWidget.h"

ViewAccessible::ViewAccessible(ViewWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

QString ViewAccessible::text(QAccessible::Text t) const
{
    // The cast holds because the constructor accepts only a ViewWidget; the widget must have its
    // view by now.
    const CView* view = static_cast<const ViewWidget*>(widget())->GetView();
    switch (t) {
    case QAccessible::Name: return ToQString(view->GetAccessibleName());
    case QAccessible::Description: return ToQString(view->GetAccessibleDescription());
    default: return QAccessibleWidget::text(t);
    }
}

QAccessibleInterface* ViewAccessible::Factory(const QString&, QObject* object)
{
    if (auto* widget = dynamic_cast<ViewWidget*>(object))
        return new ViewAccessible(widget);
    return nullptr;
}
