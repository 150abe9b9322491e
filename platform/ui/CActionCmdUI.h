#pragma once
// The update-pass item of a menu item or tool button: carries enabled state and check mark to its action.
#include "platform/core/CCmdUI.h"

class QAction;

class CActionCmdUI : public CCmdUI {
public:
    CActionCmdUI(QAction* pAction, UINT nID) : CCmdUI(nID), m_pAction(pAction) {}

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCTSTR lpszText) override;

private:
    QAction* m_pAction;
};
