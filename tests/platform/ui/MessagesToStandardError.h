#pragma once
// Sends the platform's messages to standard error while the guard lives, as where nobody can
// answer a box, and shows them as boxes again afterwards.
#include "platform/ui/AfxMessageBox.h"

class MessagesToStandardError {
public:
    MessagesToStandardError() { ReportToStandardError(TRUE); }
    ~MessagesToStandardError() { ReportToStandardError(FALSE); }
    MessagesToStandardError(const MessagesToStandardError&) = delete;
    MessagesToStandardError& operator=(const MessagesToStandardError&) = delete;
};
