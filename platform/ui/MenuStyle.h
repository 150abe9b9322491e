#pragma once
// The style of the frame's menu bar and menus: a greyed item can be highlighted, so that its prompt
// shows in the message pane, as on the platform the program comes from, and the item the keyboard
// is on always shows: a greyed one framed in the highlight colour, the menu bar's title in keyboard
// mode (after Alt or F10) highlighted as when its menu is open.
#include <QProxyStyle>

class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};
