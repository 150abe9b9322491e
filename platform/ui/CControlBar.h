#pragma once
// A bar docked on a frame (tool bar, status bar): a child window with an id that the frame finds it by.
#include "platform/core/CWnd.h"

class CFrameWnd;
class QAction;
class QMainWindow;
class QWidget;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    ~CControlBar() override;

    UINT GetDlgCtrlID() const { return m_nID; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    // Whether the bar is on the screen, docked or floating.
    virtual BOOL IsVisible() const;
    // Shows or hides the bar where it is, docked or floating.
    virtual void ShowBar(BOOL bShow);
    // Lets the bar be docked on the sides given (CBRS_ALIGN_*) and dragged off them to float.
    virtual void EnableDocking(DWORD) {}

    virtual QWidget* GetWidget() const = 0;
    // Brings the bar's items up to date through the command route of pTarget, the frame.
    virtual void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) = 0;

protected:
    // Joins the frame pParentWnd as its bar nID; FALSE when the parent is no frame.
    BOOL AttachToFrame(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // What a bar needs of the frame it joined: its window, and the action of a command.
    QMainWindow* GetDockingWindow() const;
    QAction* GetCommandAction(UINT nID) const;

private:
    CFrameWnd* m_pDockSite = nullptr;
    UINT m_nID = 0;
    DWORD m_dwStyle = 0;
};
