/*
 * Asks AfxGetMainWnd anew on each call and copes with a null frame; a null pWnd also falls back on
 * the main frame.
 */
#include "platform/ui/MainWindow.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QMainWindow>

QWidget* MainWindowWidget()
{
    const CFrameWnd* frame = AfxGetMainWnd();
    return frame ? frame->GetWindow() : nullptr;
}

QWidget* FrameWidget(CWnd* pWnd)
{
    const auto* frame = dynamic_cast<CFrameWnd*>(pWnd);
    return frame ? frame->GetWindow() : MainWindowWidget();
}

void ShowInStatusBar(const QString& text)
{
    if (CFrameWnd* frame = AfxGetMainWnd())
        frame->SetMessageText(text);
}
