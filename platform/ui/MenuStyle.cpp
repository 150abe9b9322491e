/*
 * Changes two answers of the base style: whether a disabled item can be active, and how a selected
 * one is painted.
 */
#include "platform/ui/MenuStyle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

int MenuStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MenuStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const bool selected = option->state & State_Selected;
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item && selected && !(option->state & State_Sunken)) {
        // The option belongs to the caller and is const, so the flag goes into a copy.
        QStyleOptionMenuItem pressed = *item;
        pressed.state |= State_Sunken;
        QProxyStyle::drawControl(element, &pressed, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // The frame comes after the base drawing, which would otherwise paint over it.
    if (element == CE_MenuItem && item && selected && !(option->state & State_Enabled)
        && item->menuItemType != QStyleOptionMenuItem::Separator) {
        painter->save();
        painter->setPen(option->palette.color(QPalette::Active, QPalette::Highlight));
        // A one-pixel pen paints one pixel beyond the given size: a 100 by 20 item needs 99 by 19.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}
