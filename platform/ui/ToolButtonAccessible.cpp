/*
 * Answers accessibility queries about a command's tool button by reading the button and its
 * default action at the time of the query, with no copy kept here. Factory decides which objects
 * get this interface, and what is not handled here falls to QAccessibleWidget.
 */
#include "platform/ui/ToolButtonAccessible.h"

#include <QAction>
#include <QToolButton>

ToolButtonAccessible::ToolButtonAccessible(QToolButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

QToolButton* ToolButtonAccessible::Button() const
{
    return static_cast<QToolButton*>(widget());
}

QAccessible::State ToolButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = Button()->isCheckable();
    state.checked = Button()->isChecked();
    state.pressed = Button()->isDown();
    return state;
}

QString ToolButtonAccessible::text(QAccessible::Text t) const
{
    // Factory required a default action, but it may have been removed since, so its texts fall
    // back to empty.
    const QAction* action = Button()->defaultAction();
    switch (t) {
    case QAccessible::Name: return Button()->text();
    case QAccessible::Description: return action ? action->statusTip() : QString();
    case QAccessible::Accelerator: return action ? action->shortcut().toString(QKeySequence::NativeText) : QString();
    default: return QAccessibleWidget::text(t);
    }
}

QStringList ToolButtonAccessible::actionNames() const
{
    return QStringList { pressAction() } + QAccessibleWidget::actionNames();
}

void ToolButtonAccessible::doAction(const QString& actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Queued, the click runs once control is back in the event loop; a disabled button ignores the
    // press.
    if (Button()->isEnabled())
        QMetaObject::invokeMethod(Button(), &QToolButton::click, Qt::QueuedConnection);
}

// A tool button has no mnemonic: its only key is the command's accelerator, where it has one.
QStringList ToolButtonAccessible::keyBindingsForAction(const QString& actionName) const
{
    const QString accelerator = text(QAccessible::Accelerator);
    if (actionName != pressAction() || accelerator.isEmpty())
        return {};
    // The accelerator keeps the third place behind two empty entries: Ctrl+N gives "", "",
    // "Ctrl+N".
    return { QString(), QString(), accelerator };
}

QAccessibleInterface* ToolButtonAccessible::Factory(const QString&, QObject* object)
{
    auto* button = qobject_cast<QToolButton*>(object);
    // A null result lets Qt ask its other factories.
    return button && button->defaultAction() ? new ToolButtonAccessible(button) : nullptr;
}
