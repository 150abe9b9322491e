#pragma once
// What assistive technology learns of a tool button that runs a command: the command's name, its
// prompt as the description, its state, and a press that returns before the command runs, so that
// a command opening a modal dialog does not keep the screen reader waiting until it closes.
#include <QAccessibleWidget>

class QToolButton;

class ToolButtonAccessible : public QAccessibleWidget {
public:
    explicit ToolButtonAccessible(QToolButton* button);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // Qt's accessibility factory: this interface for a tool button that shows a command, nothing
    // for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

private:
    QToolButton* Button() const;
};
