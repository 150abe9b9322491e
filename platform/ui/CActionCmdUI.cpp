/*
 * Enable and SetCheck update the CCmdUI base first, then the action.
 */
#include "platform/ui/CActionCmdUI.h"

#include "platform/gdi/QtString.h"

#include <QAction>

void CActionCmdUI::Enable(BOOL bOn)
{
    CCmdUI::Enable(bOn);
    m_pAction->setEnabled(bOn);
}

void CActionCmdUI::SetCheck(int nCheck)
{
    CCmdUI::SetCheck(nCheck);
    // Qt ignores setChecked on an action that is not checkable, so this comes first.
    m_pAction->setCheckable(m_pAction->isCheckable() || nCheck != 0);
    m_pAction->setChecked(nCheck != 0);
}

