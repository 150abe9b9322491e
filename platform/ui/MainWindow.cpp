#include "platform/ui/MainWindow.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QMainWindow>

QWidget* MainWindowWidget()
{
    const CFrameWnd* frame = AfxGetMainWnd();
    return frame ? frame->GetWindow() : nullptr;
}

void ShowInStatusBar(const QString& text)
{
    if (CFrameWnd* frame = AfxGetMainWnd())
        frame->SetMessageText(text);
}
