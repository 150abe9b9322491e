#pragma once
// A top-level frame window: menu bar and accelerators from its resource, the view in its client
// area, control bars docked around it, and the command route view, document, frame, application.
#include "platform/core/CWnd.h"
#include "platform/ui/CCreateContext.h"
#include "platform/ui/WindowStyles.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class CControlBar;
class CDocument;
class CView;
class FrameWindow;
class QAction;
class QMainWindow;
class QMenu;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Creates the window from resource nIDResource (menu, accelerators, icon, title), then runs the
    // WM_CREATE handler; FALSE, with no window left, when that returns -1.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
        CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    void DestroyWindow();
    // Asked when the user closes the window; TRUE lets it close.
    virtual BOOL OnClose();

    void ShowWindow(int nCmdShow);
    void UpdateWindow();
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    CView* GetActiveView() const { return m_pViewActive; }
    CDocument* GetActiveDocument() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Runs command nID from a menu item, key or button, unless the update pass finds it disabled.
    BOOL OnCommand(UINT nID);
    // The idle update: tool bar buttons, indicator panes and title follow the current state.
    void OnIdleUpdateCmdUI();

    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const CRect* lpRect = nullptr);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID) const;
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);

    void SetMessageText(const QString& text);
    // The message pane while the status tip of a menu item or button is shown, or "idle" again.
    void OnStatusTip(const QString& tip);

    QMainWindow* GetWindow() const;
    // The one action that a command's menu item, key and button share.
    QAction* GetCommandAction(UINT nID);
    // Shows the recent-file items with these texts, in order; the placeholder when there are none.
    void UpdateRecentFileActions(const QStringList& texts);

protected:
    int OnCreate(CREATESTRUCT* lpCreateStruct);
    virtual BOOL OnCreateClient(CREATESTRUCT* lpcs, CCreateContext* pContext);
    CView* CreateView(CCreateContext* pContext);

    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    BOOL OnBarCheck(UINT nID);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    BOOL LoadMenuBar(UINT nIDResource);
    BOOL LoadAccelerators(UINT nIDResource);
    QAction* NewCommandAction(UINT nID);
    void AddRecentFileActions(QMenu* menu, const QString& placeholderText);
    void UpdateMenu(QMenu* menu);
    QString IdleMessage() const;
    // The prompt of the item highlighted in the open menu; empty when none is.
    static QString HighlightedMenuPrompt();

    std::unique_ptr<FrameWindow> m_pWindow;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    DWORD m_dwDockStyle = 0; // the sides on which bars may dock
    QString m_strTitle;
    CView* m_pViewActive = nullptr;
    std::map<UINT, QAction*> m_actions;
    QAction* m_pRecentFilePlaceholder = nullptr;
    QMenu* m_pRecentFileMenu = nullptr;
    qsizetype m_nRecentFileIndex = 0; // where the recent files stand in that menu
    std::vector<CControlBar*> m_controlBars;
};

// The frame whose client area holds pView; null for a view without a window.
CFrameWnd* AfxGetParentFrame(const CView* pView);
