#include "platform/ui/CStatusBar.h"

#include "platform/core/CCmdUI.h"
#include "platform/text/QtString.h"
#include "platform/ui/ResourceScript.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QSizeGrip>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// An indicator pane during the update pass: enabled shows the indicator's text, disabled leaves it empty.
class StatusPaneCmdUI : public CCmdUI {
public:
    StatusPaneCmdUI(CStatusBar& bar, int nIndex, QString text) :
        CCmdUI(bar.GetItemID(nIndex)),
        m_bar(bar),
        m_nIndex(nIndex),
        m_text(std::move(text))
    {
    }

    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        Show();
    }

    void SetText(const CString& text) override
    {
        m_text = ToQString(text);
        Show();
    }

private:
    void Show()
    {
        m_bar.SetPaneText(m_nIndex, m_bEnabled ? m_text : QString());
        m_bar.EnablePane(m_nIndex, m_bEnabled);
    }

    CStatusBar& m_bar;
    int m_nIndex;
    QString m_text;
};

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!AttachToFrame(pParentWnd, dwStyle, nID))
        return FALSE;
    QMainWindow* window = GetDockingWindow();
    m_pBar = new QStatusBar(window);
    m_pBar->setAccessibleName(QCoreApplication::translate("CStatusBar", "Status Bar"));
    if (auto* grip = m_pBar->findChild<QSizeGrip*>())
        grip->setAccessibleName(QCoreApplication::translate("CStatusBar", "Resize the Window"));
    window->setStatusBar(m_pBar);
    m_pBar->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (!m_pBar)
        return FALSE;
    std::vector<Pane> panes;
    for (int i = 0; i < nIDCount; ++i) {
        const UINT nID = lpIDArray[i];
        QString text;
        if (nID != ID_SEPARATOR) {
            const std::optional<QString> string = ResourceScript::Get().String(nID);
            if (!string)
                return FALSE;
            text = *string;
        }
        panes.push_back({ nID, text, new QLabel(m_pBar) });
    }
    for (Pane& pane : m_panes)
        delete pane.label;
    m_panes = std::move(panes);
    const int lineHeight = LineHeight();
    for (Pane& pane : m_panes) {
        pane.label->setMinimumHeight(lineHeight);
        if (pane.nID == ID_SEPARATOR) {
            // A message longer than the bar is cut at its edge rather than widening the window.
            pane.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            m_pBar->addWidget(pane.label, 1);
            continue;
        }
        // A screen reader hears what the indicator shows: its text while the lock is on, nothing while off.
        pane.label->setAlignment(Qt::AlignCenter);
        pane.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane.label->setMinimumWidth(pane.label->fontMetrics().horizontalAdvance(pane.text) + 8);
        m_pBar->addPermanentWidget(pane.label);
    }
    return TRUE;
}

// Chinese is set in a fallback font whose lines are taller than the bar font's own: every pane is as
// tall as a line holding both, so the bar keeps one height whatever its messages say.
int CStatusBar::LineHeight() const
{
    return QLabel(QStringLiteral(u"就绪 Ready"), m_pBar).sizeHint().height();
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    return m_panes.at(nIndex).label->text();
}

void CStatusBar::SetPaneText(int nIndex, const QString& text)
{
    m_panes.at(nIndex).label->setText(text);
}

void CStatusBar::EnablePane(int nIndex, bool bOn)
{
    m_panes.at(nIndex).label->setEnabled(bOn);
}

void CStatusBar::ShowProgress(const QString& name, int percent)
{
    if (!m_pBar)
        return;
    if (!m_pProgress) {
        m_pProgress = new QProgressBar(m_pBar);
        m_pProgress->setRange(0, 100);
        // Wide enough for the bar to show how far the work is, narrow enough to leave the message its room.
        m_pProgress->setFixedSize(m_pProgress->fontMetrics().averageCharWidth() * 12, LineHeight());
        m_pBar->addWidget(m_pProgress);
    }
    m_pProgress->setAccessibleName(name);
    m_pProgress->setValue(percent);
}

void CStatusBar::HideProgress()
{
    delete m_pProgress;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return m_panes.at(nIndex).nID;
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[i].nID == ID_SEPARATOR)
            continue;
        StatusPaneCmdUI pane(*this, i, m_panes[i].text);
        pane.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}
