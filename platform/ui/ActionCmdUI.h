#pragma once
// The update-pass item of a menu item or tool button: carries enabled state and check mark to its action.
#include "platform/core/CCmdUI.h"

class QAction;
class QMenu;

class ActionCmdUI : public CCmdUI {
public:
    ActionCmdUI(QAction* pAction, UINT nID, QMenu* pMenu = nullptr) : CCmdUI(nID), m_pAction(pAction), m_pMenu(pMenu) {}

    QAction* GetAction() const { return m_pAction; }
    // The menu that holds the item; null for a tool button.
    QMenu* GetMenu() const { return m_pMenu; }

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;

private:
    QAction* m_pAction;
    QMenu* m_pMenu;
};
