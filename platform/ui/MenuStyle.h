#pragma once
// The style of the frame's menus: a greyed item can be highlighted, so that its prompt shows in the
// message pane, as on the platform the program comes from.
#include <QProxyStyle>

class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
};
