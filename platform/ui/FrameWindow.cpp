/*
 * Passes what Qt reports to the main window on to the frame it was built for: a status tip sent to
 * it, or to a widget it filters, goes to OnStatusTip, and OnClose decides whether the window
 * closes.
 */
#include "platform/ui/FrameWindow.h"

#include "platform/ui/CFrameWnd.h"

#include <QCloseEvent>
#include <QStatusTipEvent>

FrameWindow::FrameWindow(CFrameWnd& frame) : m_frame(frame)
{
    // The bars are shown and hidden through the View menu only.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CRect FrameWindow::ClientRect() const
{
    return CRect(0, 0, width(), height());
}

void FrameWindow::Invalidate()
{
    update();
}

bool FrameWindow::event(QEvent* event)
{
    return ShowStatusTip(event) || QMainWindow::event(event);
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event)
{
    return ShowStatusTip(event) || QMainWindow::eventFilter(watched, event);
}

bool FrameWindow::ShowStatusTip(QEvent* event)
{
    // False lets event and eventFilter hand whatever is no status tip to QMainWindow.
    if (event->type() != QEvent::StatusTip)
        return false;
    m_frame.OnStatusTip(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
}

void FrameWindow::closeEvent(QCloseEvent* event)
{
    // When OnClose returns false the event is ignored, and Qt keeps the window open.
    event->setAccepted(m_frame.OnClose());
}
