/*
 * Ties a bar to the frame it docks on: AttachToFrame records the frame, style and id and enters
 * the bar in the frame's list, and the destructor takes it out again. The frame's list must
 * therefore still exist when the bar is destroyed.
 */
#include "platform/ui/CControlBar.h"

#include "platform/ui/CFrameWnd.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

BOOL CControlBar::IsVisible() const
{
    const QWidget* widget = GetWidget();
    return widget && widget->isVisible();
}

void CControlBar::ShowBar(BOOL bShow)
{
    if (QWidget* widget = GetWidget())
        widget->setVisible(bShow);
}

// Needs a successful AttachToFrame first: m_pDockSite is null until then.
QMainWindow* CControlBar::GetDockingWindow() const
{
    return m_pDockSite->GetWindow();
}

QAction* CControlBar::GetCommandAction(UINT nID) const
{
    return m_pDockSite->GetCommandAction(nID);
}

BOOL CControlBar::AttachToFrame(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (!frame || !frame->GetWindow())
        return FALSE;
    m_pDockSite = frame;
    m_dwStyle = dwStyle;
    m_nID = nID;
    frame->AddControlBar(this);
    return TRUE;
}
