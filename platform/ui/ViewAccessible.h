#pragma once
// What assistive technology learns of a view's widget: the view's own name and description of
// what it shows, asked of the view each time, so that they follow the document.
#include <QAccessibleWidget>

class ViewWidget;

class ViewAccessible : public QAccessibleWidget {
public:
    explicit ViewAccessible(ViewWidget* widget);

    QString text(QAccessible::Text t) const override;

    // Qt's accessibility factory: this interface for a ViewWidget, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
};
