/*
 * Builds the frame's bars and answers the commands that need the window: testing the whole period
 * and choosing the seed. Handlers look up the active document when they are called and do nothing,
 * or show nothing, when it is not a CDapplixDoc. The frame owns the running test through
 * m_wholePeriod, whose destructor stops the walk and joins its thread, so resetting that pointer
 * can wait briefly.
 */
#include "window/CMainFrame.h"

#include "cli/Resource.h"
#include "engine/Commands.h"
#include "platform/core/CCmdUI.h"
#include "window/SeedDialog.h"

#include <QMainWindow>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TASK_WHOLE_PERIOD, &CMainFrame::OnTaskWholePeriod)
    ON_UPDATE_COMMAND_UI(ID_TASK_WHOLE_PERIOD, &CMainFrame::OnUpdateTaskWholePeriod)
    ON_COMMAND(ID_TASK_SEED, &CMainFrame::OnTaskSeed)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SEED, &CMainFrame::OnUpdateSeedIndicator)
END_MESSAGE_MAP()

static const UINT indicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_SEED,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

int CMainFrame::OnCreate(CREATESTRUCT* lpCreateStruct)
{
    // The base class sets up the frame before bars are attached to it; returning -1 makes the
    // window's creation fail.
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

    // Both the bar and the frame must allow docking before DockControlBar can place the one in the
    // other.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

BOOL CMainFrame::OnClose()
{
    // The test holds references to this frame, its status bar and the document, so it ends before
    // the base class closes the window.
    m_wholePeriod.reset();
    return CFrameWnd::OnClose();
}

void CMainFrame::OnTaskWholePeriod()
{
    auto* document = dynamic_cast<CDapplixDoc*>(GetActiveDocument());
    if (!document)
        return;
    // Emptied first, because assigning alone would build the new task while the old one still
    // lived, with two walks and two Esc shortcuts at once.
    m_wholePeriod.reset();
    m_wholePeriod = std::make_unique<WholePeriodTask>(*this, m_wndStatusBar, *document);
}

// While the whole period is tested its item is checked, and cannot be chosen again.
void CMainFrame::OnUpdateTaskWholePeriod(CCmdUI* pCmdUI)
{
    // A stopped test counts as not running even while its thread winds down, so the item can be
    // chosen again at once.
    const bool running = m_wholePeriod && m_wholePeriod->IsRunning();
    pCmdUI->Enable(!running);
    pCmdUI->SetCheck(running);
}

// The choice lasts as long as the document, which the window keeps for the whole session.
void CMainFrame::OnTaskSeed()
{
    auto* document = dynamic_cast<CDapplixDoc*>(GetActiveDocument());
    if (!document)
        return;
    SeedDialog dialog(document->ChosenSeed(), GetWindow());
    if (dialog.exec() == QDialog::Accepted)
        document->ChooseSeed(dialog.Seed());
}

// The seed that made the picture shown, so that `--seed` can make it again; empty for none.
void CMainFrame::OnUpdateSeedIndicator(CCmdUI* pCmdUI)
{
    const auto* document = dynamic_cast<CDapplixDoc*>(GetActiveDocument());
    const std::optional<std::uint64_t> seed = document ? document->PictureSeed() : std::nullopt;
    pCmdUI->Enable(seed.has_value());
    if (seed) {
        CString text;
        // The cast matches %llu, since std::uint64_t may be unsigned long.
        text.Format(u"种子：%llu", static_cast<unsigned long long>(*seed));
        pCmdUI->SetText(text);
    }
}
