#pragma once
// The platform's message box: modal, owned by the main window, captioned with the application's name.
#include "platform/core/Types.h"
#include "platform/ui/WindowStyles.h"

// Where no window can be seen the messages go to standard error, one line each (what would break
// the line is escaped), and need no answer.
void ReportToStandardError(BOOL bOn);

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is string nIDPrompt; help id -1 stands for the same number.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
