#pragma once
// The About box: dialog 100, closed by its OK button, Esc or the close box.
#include "platform/ui/CDialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
