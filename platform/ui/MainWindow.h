#pragma once
// The main frame as the parts see it that need no more of it than a parent for their windows and
// a line in its status bar. Before there is a main frame there is no parent, and no line is shown.
class CWnd;
class QString;
class QWidget;

QWidget* MainWindowWidget();
// The window of frame pWnd, or the main frame's when pWnd is no frame.
QWidget* FrameWidget(CWnd* pWnd);
void ShowInStatusBar(const QString& text);
