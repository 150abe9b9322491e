#pragma once
// What assistive technology learns of a view's widget: the view's own name and description of
// what it shows, asked of the view each time, so that they follow the document.
#include <QAccessibleWidget>

class CViewWidget;

class CViewAccessible : public QAccessibleWidget {
public:
    explicit CViewAccessible(CViewWidget* widget);

    QString text(QAccessible::Text t) const override;

    // Qt's accessibility factory: this interface for a CViewWidget, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
};
