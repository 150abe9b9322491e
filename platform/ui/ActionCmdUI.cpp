/*
 * Hands each update to the base class, then to the action, which stays checkable once it is.
 */
#include "platform/ui/ActionCmdUI.h"

#include "platform/text/QtString.h"

#include <QAction>

void ActionCmdUI::Enable(BOOL bOn)
{
    CCmdUI::Enable(bOn);
    m_pAction->setEnabled(bOn);
}

void ActionCmdUI::SetCheck(int nCheck)
{
    CCmdUI::SetCheck(nCheck);
    m_pAction->setCheckable(m_pAction->isCheckable() || nCheck != 0);
    m_pAction->setChecked(nCheck != 0);
}
