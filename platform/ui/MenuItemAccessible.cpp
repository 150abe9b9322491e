/*
 * Presents a QAction shown in a menu or menu bar to assistive technology as one accessible object.
 * Factory pairs the action with the widget that shows it: position and highlight come from the
 * widget, name, shortcut and check mark from the action, read afresh at each query. An action with
 * a submenu has that menu as its single child and offers to open it instead of being pressed. Both
 * objects are held by QPointer, so isValid turns false once either is destroyed; rect and state
 * rely on both being alive.
 */
#include "platform/ui/MenuItemAccessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace {

QRect ActionGeometry(QWidget* owner, QAction* action)
{
    if (auto* menu = qobject_cast<QMenu*>(owner))
        return menu->actionGeometry(action);
    if (auto* bar = qobject_cast<QMenuBar*>(owner))
        return bar->actionGeometry(action);
    return QRect();
}

QAction* ActiveAction(QWidget* owner)
{
    if (auto* menu = qobject_cast<QMenu*>(owner))
        return menu->activeAction();
    if (auto* bar = qobject_cast<QMenuBar*>(owner))
        return bar->activeAction();
    return nullptr;
}

} // namespace

QString CommandName(QString menuText)
{
    // Anchored to the end of the text, so the ellipsis has to be removed before this pattern is
    // applied. A mnemonic inside a word loses just its ampersand: "&Save As...\tF12" becomes "Save
    // As".
    static const QRegularExpression mnemonic(QStringLiteral(u"\\(&.\\)$"));
    menuText = menuText.section(u'\t', 0, 0).remove(QStringLiteral("...")).remove(mnemonic).remove(u'&');
    return menuText.trimmed();
}

MenuItemAccessible::MenuItemAccessible(QWidget* owner, QAction* action) : m_owner(owner), m_action(action) {}

bool MenuItemAccessible::isValid() const
{
    return m_owner && m_action;
}

QObject* MenuItemAccessible::object() const
{
    return m_action;
}

QWindow* MenuItemAccessible::window() const
{
    return m_owner ? m_owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface* MenuItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(m_owner);
}

QAccessibleInterface* MenuItemAccessible::child(int index) const
{
    return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
}

int MenuItemAccessible::childCount() const
{
    return m_action->menu() ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Compared by the object behind the interface, so another interface for the same menu matches
    // too.
    return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
}

QAccessibleInterface* MenuItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QRect MenuItemAccessible::rect() const
{
    const QRect local = ActionGeometry(m_owner, m_action);
    // The widget gives the rectangle in its own coordinates, while accessibility clients expect
    // screen coordinates.
    return QRect(m_owner->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role MenuItemAccessible::role() const
{
    return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const
{
    QAccessible::State state;
    state.disabled = !m_action->isEnabled();
    // An action stays visible in its own right while its menu is closed, so the owner's visibility
    // counts as well.
    state.invisible = !m_action->isVisible() || !m_owner->isVisible();
    state.offscreen = state.invisible;
    state.focusable = !m_action->isSeparator();
    // The highlighted item of the menu or bar is reported as the focused one, since an action
    // cannot hold keyboard focus itself.
    state.focused = ActiveAction(m_owner) == m_action;
    state.hotTracked = state.focused;
    state.checkable = m_action->isCheckable();
    state.checked = m_action->isChecked();
    state.hasPopup = m_action->menu() != nullptr;
    return state;
}

QString MenuItemAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: return CommandName(m_action->text());
    case QAccessible::Description: return m_action->statusTip();
    case QAccessible::Accelerator: return m_action->shortcut().toString(QKeySequence::NativeText);
    default: return QString();
    }
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller casts the void pointer back to the action interface, so it must point at that
    // base, which under multiple inheritance lies at another address than the object's start.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList MenuItemAccessible::actionNames() const
{
    if (m_action->isSeparator())
        return {};
    return { m_action->menu() ? showMenuAction() : pressAction() };
}

// A press runs the command once the call has returned, so that a command that opens a modal dialog
// does not keep the caller waiting until the dialog closes; a menu opens as the user opens it.
void MenuItemAccessible::doAction(const QString& actionName)
{
    if (!m_action->isEnabled())
        return;
    if (actionName == pressAction()) {
        // The action is the context of the queued call, so the call is dropped if the action is
        // destroyed first.
        QMetaObject::invokeMethod(m_action, &QAction::trigger, Qt::QueuedConnection);
    } else if (actionName == showMenuAction()) {
        // QMenuBar and QMenu share no base class that has setActiveAction, hence the two casts.
        if (auto* bar = qobject_cast<QMenuBar*>(m_owner))
            bar->setActiveAction(m_action);
        else if (auto* menu = qobject_cast<QMenu*>(m_owner))
            menu->setActiveAction(m_action);
    }
}

// AT-SPI's key binding has three slots: the mnemonic (the underlined letter, pressed while the
// menu is open), the path of mnemonics to the item, and the accelerator, a key of the whole window.
QStringList MenuItemAccessible::keyBindingsForAction(const QString&) const
{
    // For "&Open" this is Alt+O; taking just the key of it drops the modifier and leaves "O". With
    // the shortcut Ctrl+O the result is "O", an empty path and "Ctrl+O".
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_action->text());
    const QString letter = mnemonic.isEmpty() ? QString() : QKeySequence(mnemonic[0].key()).toString();
    const QString accelerator = text(QAccessible::Accelerator);
    if (letter.isEmpty() && accelerator.isEmpty())
        return {};
    return { letter, QString(), accelerator };
}

QAccessibleInterface* MenuItemAccessible::Factory(const QString&, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (!action)
        return nullptr;
    // An action may be shown in several places; the first menu or menu bar found becomes the
    // owner. One that is only on a tool bar gets null, which leaves it to Qt's other factories.
    for (QObject* shown : action->associatedObjects())
        if (qobject_cast<QMenu*>(shown) || qobject_cast<QMenuBar*>(shown))
            return new MenuItemAccessible(static_cast<QWidget*>(shown), action);
    return nullptr;
}
