#pragma once
// What assistive technology learns of the parts of a bar that are no controls: a size grip fills
// space (AT-SPI has no role for a grip, and Qt's own role for it reaches screen readers as
// "unknown"), and the gap between a tool bar's groups of buttons is a separator. The tool bar itself
// is named by its accessible name.
#include <QAccessibleWidget>

class BarPartAccessible : public QAccessibleWidget {
public:
    BarPartAccessible(QWidget* part, QAccessible::Role role);

    // Qt's accessibility factory: this interface for a size grip, a tool bar or a tool bar's
    // separator, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
};
