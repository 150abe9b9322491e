#pragma once
// The Qt main window that stands under a CFrameWnd: it hands close requests and status tips to it.
#include "platform/core/CWnd.h"

#include <QMainWindow>

class CFrameWnd;

class FrameWindow : public QMainWindow, public CWndHost {
public:
    explicit FrameWindow(CFrameWnd& frame);

    CFrameWnd& Frame() const { return m_frame; }

    CRect ClientRect() const override;
    void Invalidate() override;

protected:
    bool event(QEvent* event) override;
    // Status tips of a bar that floats in a window of its own do not travel up to this window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Hands a status tip to the frame's status bar; whether the event was one.
    bool ShowStatusTip(QEvent* event);

    CFrameWnd& m_frame;
};
