#pragma once
// The update-pass item of a menu item or tool button: carries enabled state and check mark to its action.
#include "platform/core/CCmdUI.h"

class QAction;

class ActionCmdUI : public CCmdUI {
public:
    ActionCmdUI(QAction* pAction, UINT nID) : CCmdUI(nID), m_pAction(pAction) {}

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;

private:
    QAction* m_pAction;
};
