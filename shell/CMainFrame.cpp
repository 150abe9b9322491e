/*
 * Sets up the main window's tool bar and status bar, and owns the task that tests the whole period
 * for the active document. The menu command replaces that task, the update handler reads its
 * running state, and closing destroys it. All three share m_wholePeriod, which may be null.
 */
#include "shell/CMainFrame.h"

#include "engine/Commands.h"
#include "platform/core/CCmdUI.h"
#include "shell/Resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TASK_WHOLE_PERIOD, &CMainFrame::OnTaskWholePeriod)
    ON_UPDATE_COMMAND_UI(ID_TASK_WHOLE_PERIOD, &CMainFrame::OnUpdateTaskWholePeriod)
END_MESSAGE_MAP()

static const UINT indicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

int CMainFrame::OnCreate(CREATESTRUCT* lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
            CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)
        || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)
        || !m_wndStatusBar.SetIndicators(indicators, sizeof(indicators) / sizeof(UINT)))
        return -1;

    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

BOOL CMainFrame::OnClose()
{
    // The task was handed the frame, its status bar and the document, so it is destroyed before
    // the base class starts the close.
    m_wholePeriod.reset();
    return CFrameWnd::OnClose();
}

void CMainFrame::OnTaskWholePeriod()
{
    auto* document = dynamic_cast<CDapplixDoc*>(GetActiveDocument());
    if (!document)
        return;
    // Destroys the old task before the new one is built; the assignment alone would construct the
    // new one while the old one still existed.
    m_wholePeriod.reset();
    m_wholePeriod = std::make_unique<WholePeriodTask>(*this, m_wndStatusBar, *document);
}

// While the whole period is tested its item is checked, and cannot be chosen again.
void CMainFrame::OnUpdateTaskWholePeriod(CCmdUI* pCmdUI)
{
    const bool running = m_wholePeriod && m_wholePeriod->IsRunning();
    pCmdUI->Enable(!running);
    pCmdUI->SetCheck(running);
}
