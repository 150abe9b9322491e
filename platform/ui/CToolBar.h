#pragma once
// A row of buttons, one per command, laid out and drawn from a tool-bar resource and its image strip.
#include "platform/core/StandardIds.h"
#include "platform/ui/CControlBar.h"
#include "platform/ui/FloatingToolBar.h"
#include "platform/ui/WindowStyles.h"

#include <QPointer>
#include <QToolBar>

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
        UINT nID = AFX_IDW_TOOLBAR);
    // Buttons from the tool-bar resource nIDResource, images from the strip of the same number.
    BOOL LoadToolBar(UINT nIDResource);

    void EnableDocking(DWORD dwDockStyle) override;
    BOOL IsVisible() const override;
    void ShowBar(BOOL bShow) override;
    QToolBar* GetWidget() const override { return m_pBar; }
    // The frame the bar floats in once dragged off the main window; null before LoadToolBar.
    FloatingToolBar* GetFloatingFrame() const { return m_pFloating; }
    void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) override;

private:
    QPointer<QToolBar> m_pBar;
    QPointer<FloatingToolBar> m_pFloating;
};
