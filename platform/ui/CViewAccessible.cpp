/*
 * Answers accessibility queries for a view's widget by asking the view itself.
 */
#include "platform/ui/CViewAccessible.h"

#include "platform/gdi/QtString.h"
#include "platform/ui/CViewWidget.h"

CViewAccessible::CViewAccessible(CViewWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

QString CViewAccessible::text(QAccessible::Text t) const
{
    // The cast holds because the constructor accepts nothing but a CViewWidget.
    const CView* view = static_cast<const CViewWidget*>(widget())->GetView();
    switch (t) {
    case QAccessible::Name: return ToQString(view->GetAccessibleName());
    case QAccessible::Description: return ToQString(view->GetAccessibleDescription());
    default: return QAccessibleWidget::text(t);
    }
}

QAccessibleInterface* CViewAccessible::Factory(const QString&, QObject* object)
{
    // Goes by the object's real type, not the class name passed in, so derived widgets match too.
    if (auto* widget = dynamic_cast<CViewWidget*>(object))
        return new CViewAccessible(widget);
    return nullptr;
}
