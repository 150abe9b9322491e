#pragma once
// One user-interface item of a command (menu item, tool button) during the update pass.
// The window layer derives from it to carry the state to the real item.
#include "platform/core/CString.h"
#include "platform/core/Types.h"

class CCmdTarget;

class CCmdUI {
public:
    explicit CCmdUI(UINT nID = 0) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    // The item's text; only a status-bar pane shows it.
    virtual void SetText(const CString&) {}

    // Asks pTarget's route for an update handler; without one, the item is enabled exactly when
    // some target on the route handles the command (if bDisableIfNoHandler).
    void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    UINT m_nID;
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bEnableChanged = FALSE;
};
