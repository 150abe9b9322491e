#include "platform/ui/CFrameWnd.h"

#include "platform/core/CDocument.h"
#include "platform/core/CView.h"
#include "platform/core/StandardIds.h"
#include "platform/gdi/ChineseFonts.h"
#include "platform/text/QtString.h"
#include "platform/ui/ActionCmdUI.h"
#include "platform/ui/BarPartAccessible.h"
#include "platform/ui/CControlBar.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DialogAccessible.h"
#include "platform/ui/DialogsOnScreen.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/LockKeys.h"
#include "platform/ui/MenuItemAccessible.h"
#include "platform/ui/MenuStyle.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/ToolButtonAccessible.h"
#include "platform/ui/ViewWidget.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    DestroyWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    // CreateView reads this flag back from m_dwExStyle to give the view its sunken border.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd*, CCreateContext* pContext)
{
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs))
        return FALSE;
    m_dwStyle = cs.style;
    m_dwExStyle = cs.dwExStyle;
    m_strTitle = ResourceScript::Get().StringField(nIDResource, 0);

    // What assistive technology reads of the menus and bars, where Qt's own reading falls short.
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(MenuItemAccessible::Factory);
        QAccessible::installFactory(BarPartAccessible::Factory);
        QAccessible::installFactory(ToolButtonAccessible::Factory);
        QAccessible::installFactory(DialogAccessible::Factory);
        return true;
    }();
    DialogsOnScreen::Install();
    m_pWindow = std::make_unique<FrameWindow>(*this);
    SetHost(m_pWindow.get());
    // The window's texts, the program's own and their tool tips among them, are Simplified Chinese;
    // the platform's dialogs keep the user's language's fonts.
    m_pWindow->setFont(InSimplifiedChinese(m_pWindow->font()));
    QApplication::setFont(InSimplifiedChinese(QApplication::font("QTipLabel")), "QTipLabel");
    m_pWindow->setWindowIcon(ResourceScript::Get().Icon(nIDResource));
    m_pWindow->setWindowTitle(m_strTitle);
    // The window system's default placement: most of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_pWindow->resize(screen->availableSize() * 3 / 4);
    if (!LoadMenuBar(nIDResource) || !LoadAccelerators(nIDResource)) {
        DestroyWindow();
        return FALSE;
    }

    LRESULT result = 0;
    OnWndMsg(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), &result);
    if (result == -1) {
        DestroyWindow();
        return FALSE;
    }
    SetMessageText(IdleMessage());
    return TRUE;
}

// The window owns the actions, the menus and the view's widget, so the raw pointers to them are
// cleared before the window goes. A second call finds everything empty and does no harm, which
// lets the destructor follow a failed LoadFrame.
void CFrameWnd::DestroyWindow()
{
    m_pViewActive = nullptr;
    SetHost(nullptr);
    m_actions.clear();
    m_pRecentFilePlaceholder = nullptr;
    m_pRecentFileMenu = nullptr;
    m_pWindow.reset();
}

BOOL CFrameWnd::OnClose()
{
    return TRUE;
}

BOOL CFrameWnd::LoadMenuBar(UINT nIDResource)
{
    const auto menu = ResourceScript::Get().Menu(nIDResource);
    if (!menu)
        return FALSE;
    m_pWindow->menuBar()->setAccessibleName(QCoreApplication::translate("CFrameWnd", "Menu Bar"));
    auto* barStyle = new MenuStyle;
    barStyle->setParent(m_pWindow->menuBar());
    m_pWindow->menuBar()->setStyle(barStyle);
    // F10 puts the menu bar in keyboard mode as Alt alone does, once F10 itself is over: Alt goes
    // down and up, and the menu bar takes it from there.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), m_pWindow.get());
    QObject::connect(f10, &QShortcut::activated, f10, [window = m_pWindow.get()] {
        QTimer::singleShot(0, window, [window] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &down);
            QCoreApplication::sendEvent(window, &up);
        });
    });
    for (const PopupMenuResource& popup : *menu) {
        QMenu* qmenu = m_pWindow->menuBar()->addMenu(popup.text);
        qmenu->setFont(m_pWindow->font()); // a pop-up is a window of its own, which takes the application's
        qmenu->setAccessibleName(CommandName(popup.text));
        auto* style = new MenuStyle;
        style->setParent(qmenu);
        qmenu->setStyle(style);
        QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [this, qmenu] { UpdateMenu(qmenu); });
        // Leaving the menus brings back the idle message; moving to the next menu keeps the prompt
        // of the item highlighted there, which that menu showed before this one was gone.
        QObject::connect(qmenu, &QMenu::aboutToHide, qmenu,
            [this] { QTimer::singleShot(0, m_pWindow.get(), [this] { OnStatusTip(HighlightedMenuPrompt()); }); });
        for (const MenuItemResource& item : popup.items) {
            if (item.bSeparator) {
                qmenu->addSeparator();
                continue;
            }
            if (item.nID == ID_FILE_MRU_FILE1) {
                AddRecentFileActions(qmenu, item.text);
                continue;
            }
            QAction* action = GetCommandAction(item.nID);
            // The text after a tab names the item's key, which the accelerator table gives the action.
            action->setText(item.text.section(u'\t', 0, 0));
            action->setIconText(CommandName(action->text()));
            action->setEnabled(!item.bGrayed);
            qmenu->addAction(action);
        }
    }
    return TRUE;
}

// The keys of the accelerator table run their command through the same update check as the menu,
// so a key whose command has no handler does nothing. A command with a menu item takes its keys as
// the item's shortcuts: the item shows them, assistive technology reads them, and the enabled state
// that the idle update keeps current decides whether they run.
BOOL CFrameWnd::LoadAccelerators(UINT nIDResource)
{
    const auto table = ResourceScript::Get().Accelerators(nIDResource);
    if (!table)
        return FALSE;
    for (const AcceleratorResource& entry : *table) {
        const UINT nID = entry.nID;
        if (auto it = m_actions.find(nID); it != m_actions.end()) {
            // setShortcuts replaces the whole list, so the present keys are read back and the new
            // one added; a command with two table entries keeps both.
            it->second->setShortcuts(it->second->shortcuts() << entry.keys);
            continue;
        }
        // No menu item has this command, so the key gets a shortcut of its own, and OnCommand
        // makes the check that an action's enabled state would have made.
        auto* shortcut = new QShortcut(entry.keys, m_pWindow.get());
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, nID] { OnCommand(nID); });
    }
    return TRUE;
}

// Makes the action on first request and returns the same one afterwards. It belongs to the window,
// so the pointer is good only until DestroyWindow.
QAction* CFrameWnd::GetCommandAction(UINT nID)
{
    if (auto it = m_actions.find(nID); it != m_actions.end())
        return it->second;
    QAction* action = NewCommandAction(nID);
    m_actions.emplace(nID, action);
    return action;
}

QAction* CFrameWnd::NewCommandAction(UINT nID)
{
    auto* action = new QAction(m_pWindow.get());
    // UpdateMenu reads the command id back from here.
    action->setData(nID);
    action->setIconVisibleInMenu(false);
    // A command string is the status prompt, "\n", then the tool tip.
    action->setStatusTip(ResourceScript::Get().StringField(nID, 0));
    action->setToolTip(ResourceScript::Get().StringField(nID, 1));
    QObject::connect(action, &QAction::triggered, action, [this, nID] { OnCommand(nID); });
    return action;
}

// The placeholder stands for an empty list and carries the first entry's command, so the update
// pass reaches the list's handler; the items for the entries wait hidden behind it.
void CFrameWnd::AddRecentFileActions(QMenu* menu, const QString& placeholderText)
{
    // NewCommandAction leaves this action out of m_actions, so GetCommandAction still makes a
    // separate one for the first entry although both carry the same id.
    m_pRecentFilePlaceholder = NewCommandAction(ID_FILE_MRU_FILE1);
    m_pRecentFilePlaceholder->setText(placeholderText);
    m_pRecentFilePlaceholder->setEnabled(false);
    m_pRecentFileMenu = menu;
    // Taken before the placeholder is added, this is its own position: with four actions already
    // in the menu it is 4. UpdateRecentFileActions finds the place again by it, so the items ahead
    // of the list must not change in number.
    m_nRecentFileIndex = menu->actions().size();
    menu->addAction(m_pRecentFilePlaceholder);
}

// Only the entries the list has stand in the menu (the placeholder where it has none), so that
// assistive technology meets no hidden, empty slots.
void CFrameWnd::UpdateRecentFileActions(const QStringList& texts)
{
    if (!m_pRecentFileMenu)
        return;
    QList<QAction*> entries;
    // The offset from the first id is the index into texts, so the ids must be consecutive. With
    // three texts the first three actions are filled and collected, while the rest are only taken
    // out of the menu; texts beyond the last id are dropped.
    for (UINT nID = ID_FILE_MRU_FILE1; nID <= ID_FILE_MRU_FILE16; ++nID) {
        QAction* action = GetCommandAction(nID);
        m_pRecentFileMenu->removeAction(action);
        if (const qsizetype i = nID - ID_FILE_MRU_FILE1; i < texts.size()) {
            action->setText(texts[i]);
            entries << action;
        }
    }
    m_pRecentFileMenu->removeAction(m_pRecentFilePlaceholder);
    // With entries and placeholder gone, the saved index points at whatever follows the list. If
    // nothing does, the null passed below makes insertActions append.
    const QList<QAction*> after = m_pRecentFileMenu->actions().mid(m_nRecentFileIndex);
    m_pRecentFileMenu->insertActions(
        after.isEmpty() ? nullptr : after.front(), entries.isEmpty() ? QList { m_pRecentFilePlaceholder } : entries);
}

void CFrameWnd::UpdateMenu(QMenu* menu)
{
    // actions() returns a copy, so an update handler may rearrange the menu through
    // UpdateRecentFileActions during the loop; items it adds are not visited in this pass.
    for (QAction* action : menu->actions()) {
        // An action without an id in its data converts to 0 and is passed over as no command.
        const UINT nID = action->data().toUInt();
        if (action->isSeparator() || !action->isVisible() || nID == 0)
            continue;
        ActionCmdUI item(action, nID);
        item.DoUpdate(this, TRUE);
    }
}

int CFrameWnd::OnCreate(CREATESTRUCT* lpCreateStruct)
{
    auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    return OnCreateClient(lpCreateStruct, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* pContext)
{
    // A frame without a view class is allowed and simply has no view; only a view that was asked
    // for and failed makes creation fail.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    return CreateView(pContext) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext)
{
    std::unique_ptr<CObject> object(pContext->m_pNewViewClass->CreateObject());
    auto* view = dynamic_cast<CView*>(object.get());
    CREATESTRUCT cs;
    if (!view || !view->PreCreateWindow(cs))
        return nullptr;
    // Ownership passes from the unique_ptr to the ViewWidget, which the window then holds as its
    // central widget.
    object.release();
    auto* widget = new ViewWidget(std::unique_ptr<CView>(view), m_pWindow.get());
    if (m_dwExStyle & WS_EX_CLIENTEDGE)
        widget->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_pWindow->setCentralWidget(widget);
    // The document is attached before WM_CREATE, so the view's handler for it can already reach
    // the document.
    if (pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(view);
    LRESULT result = 0;
    view->OnWndMsg(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), &result);
    if (result == -1) {
        // Deletes the view too, as the widget owns it.
        delete widget;
        return nullptr;
    }
    // Set only once creation succeeded; until then OnCmdMsg and GetActiveDocument pass the view
    // by.
    m_pViewActive = view;
    return view;
}

void CFrameWnd::ShowWindow(int nCmdShow)
{
    // Every value but SW_HIDE just shows the window; minimised or maximised states are not told
    // apart.
    if (m_pWindow)
        m_pWindow->setVisible(nCmdShow != SW_HIDE);
}

void CFrameWnd::UpdateWindow()
{
    if (m_pWindow)
        m_pWindow->repaint();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // The views and the caption are filled before the window is shown.
    if (pDoc)
        for (CView* view : pDoc->GetViews())
            view->OnUpdate(nullptr, 0, nullptr);
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible)
        ShowWindow(SW_SHOW);
    // Follows ShowWindow because a bar's check mark rests on isVisible, which is false for a
    // widget while its window is hidden.
    OnIdleUpdateCmdUI();
}

// With FWS_ADDTOTITLE the caption also names the document: "document - title" with FWS_PREFIXTITLE.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!m_pWindow)
        return;
    QString title = m_strTitle;
    CDocument* document = GetActiveDocument();
    // For a document "Notes" and the title "Pad" this gives "Notes - Pad", or "Pad - Notes"
    // without FWS_PREFIXTITLE. With no active document the title stands alone.
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && document) {
        const QString documentTitle = ToQString(document->GetTitle());
        title = (m_dwStyle & FWS_PREFIXTITLE) ? documentTitle + " - " + m_strTitle : m_strTitle + " - " + documentTitle;
    }
    m_pWindow->setWindowTitle(title);
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

// The order is active view, frame, application, and the first to handle the message ends the
// search, so a view's handler takes precedence over the frame's for the same id.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(UINT nID)
{
    // The state is asked for afresh rather than read from the action, which may be out of date
    // since the last idle pass and does not exist for a command with only a key.
    CCmdUI state(nID);
    state.DoUpdate(this, TRUE);
    if (!state.m_bEnabled)
        return FALSE;
    return OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

// Menu items follow too, so that assistive technology reads a command's state before its menu
// opens. The recent-file items are brought up to date when their menu opens.
void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (!m_pWindow)
        return;
    for (const auto& [nID, action] : m_actions) {
        if (!action->isVisible() || (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE16))
            continue;
        ActionCmdUI item(action, nID);
        item.DoUpdate(this, TRUE);
    }
    for (CControlBar* bar : m_controlBars)
        bar->OnUpdateCmdUI(this, TRUE);
    // Repeated on each pass so that a changed document title reaches the caption.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT, const CRect*)
{
    auto* toolBar = qobject_cast<QToolBar*>(pBar->GetWidget());
    // Only sides that both bar and frame allow count, and with none in common the bar is left
    // where it is. If several remain, the order is top, bottom, left, right: top and bottom
    // against bottom and left gives bottom.
    const DWORD align = pBar->GetBarStyle() & m_dwDockStyle;
    if (!toolBar || !align)
        return;
    const Qt::ToolBarArea area = align & CBRS_ALIGN_TOP ? Qt::TopToolBarArea
        : align & CBRS_ALIGN_BOTTOM                     ? Qt::BottomToolBarArea
        : align & CBRS_ALIGN_LEFT                       ? Qt::LeftToolBarArea
        : align & CBRS_ALIGN_RIGHT                      ? Qt::RightToolBarArea
                                                        : Qt::TopToolBarArea;
    m_pWindow->addToolBar(area, toolBar);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    pBar->ShowBar(bShow);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : m_controlBars)
        if (bar->GetDlgCtrlID() == nID)
            return bar;
    return nullptr;
}

// The list does not own the bars; each one enters and leaves it by itself.
void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    m_controlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    std::erase(m_controlBars, pBar);
}

// The View menu's items are the bars' own ids: checked while that bar is visible.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    // Without such a bar the item is disabled and unchecked.
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsVisible());
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    // The pane has no check mark: its enabled state stands for the key being on.
    pCmdUI->Enable(IsLockKeyOn(pCmdUI->m_nID));
}

void CFrameWnd::SetMessageText(const QString& text)
{
    // Does nothing without a status bar or before it has panes; pane 0 is the message pane.
    if (auto* bar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)); bar && bar->GetCount() > 0)
        bar->SetPaneText(0, text);
}

void CFrameWnd::OnStatusTip(const QString& tip)
{
    const bool inMenu = QApplication::activePopupWidget() != nullptr;
    // An empty tip clears the pane while a menu is open, as over an item without a prompt, and
    // brings back the idle message otherwise.
    SetMessageText(tip.isEmpty() && !inMenu ? IdleMessage() : tip);
}

QString CFrameWnd::HighlightedMenuPrompt()
{
    // This runs one turn of the event loop after a menu hides, when the active popup is already
    // the next menu, if there is one. With no menu or no highlighted item the result is empty.
    const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const QAction* item = menu ? menu->activeAction() : nullptr;
    return item ? item->statusTip() : QString();
}

QString CFrameWnd::IdleMessage() const
{
    return ResourceScript::Get().String(AFX_IDS_IDLEMESSAGE).value_or(QString());
}

QMainWindow* CFrameWnd::GetWindow() const
{
    return m_pWindow.get();
}

// Goes from the view to its host widget, to that widget's top-level window, to the frame. A null
// view, one with no ViewWidget as host, or a widget in some other window gives null.
CFrameWnd* AfxGetParentFrame(const CView* pView)
{
    auto* widget = pView ? dynamic_cast<ViewWidget*>(pView->GetHost()) : nullptr;
    auto* window = widget ? dynamic_cast<FrameWindow*>(widget->window()) : nullptr;
    return window ? &window->Frame() : nullptr;
}
