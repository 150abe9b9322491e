#pragma once
// The main frame as the parts see it that need no more of it than a parent for their windows and
// a line in its status bar. Before there is a main frame there is no parent, and no line is shown.
class QString;
class QWidget;

QWidget* MainWindowWidget();
void ShowInStatusBar(const QString& text);
