#pragma once
// The program's main window: the frame with its tool bar at the top and status bar at the bottom.
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"
#include "window/WholePeriodTask.h"

#include <memory>

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBar& GetToolBar() { return m_wndToolBar; }
    // Stops the whole period's test, if one runs: closing the window abandons it.
    BOOL OnClose() override;
    // The whole period being tested, or the last one; none before the first or after closing.
    const WholePeriodTask* GetWholePeriodTask() const { return m_wholePeriod.get(); }

protected:
    int OnCreate(CREATESTRUCT* lpCreateStruct);
    void OnTaskWholePeriod();
    void OnUpdateTaskWholePeriod(CCmdUI* pCmdUI);
    void OnTaskSeed();
    void OnUpdateSeedIndicator(CCmdUI* pCmdUI);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    std::unique_ptr<WholePeriodTask> m_wholePeriod;

    DECLARE_MESSAGE_MAP()
};
