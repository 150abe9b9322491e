#pragma once
// What assistive technology learns of a menu item or a menu bar's title: the command's plain name
// ("打开", not "打开(O)..."), its mnemonic as a mnemonic and its key, where it has one, as the
// accelerator, its state, and the press that runs it or the open that shows its menu.
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QString;
class QWidget;

// A menu item's text as the name of its command, as a screen reader says it: no mnemonic, no key,
// no ellipsis ("打开(&O)...\tCtrl+O" is "打开").
QString CommandName(QString menuText);

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QWidget* owner, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // Qt's accessibility factory: this interface for an action shown in a menu or a menu bar.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

private:
    QPointer<QWidget> m_owner; // the menu or menu bar that shows the action
    QPointer<QAction> m_action;
};
