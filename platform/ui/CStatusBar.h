#pragma once
// The bar at the bottom of a frame: the message pane, then one indicator pane per id of its table.
#include "platform/core/StandardIds.h"
#include "platform/ui/CControlBar.h"
#include "platform/ui/WindowStyles.h"

#include <QPointer>
#include <QStatusBar>

#include <vector>

class QLabel;
class QProgressBar;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR makes the stretching message pane, any other id's string is the
    // pane's text while its indicator is on. FALSE when a string is missing.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    QString GetPaneText(int nIndex) const;
    void SetPaneText(int nIndex, const QString& text);
    // An indicator pane is enabled while its indicator is on.
    void EnablePane(int nIndex, bool bOn);
    UINT GetItemID(int nIndex) const;
    // A progress indicator after the message pane at percent of 100, named for the work it
    // measures: a screen reader reads it as progress, with its value. HideProgress takes it away.
    void ShowProgress(const QString& name, int percent);
    void HideProgress();
    int GetCount() const { return static_cast<int>(m_panes.size()); }

    QStatusBar* GetWidget() const override { return m_pBar; }
    void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) override;

private:
    int LineHeight() const;

    struct Pane {
        UINT nID;
        QString text;
        QPointer<QLabel> label;
    };

    QPointer<QStatusBar> m_pBar;
    std::vector<Pane> m_panes;
    QPointer<QProgressBar> m_pProgress;
};
