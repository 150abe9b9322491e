#pragma once
// What a document needs from the window layer for its file commands: the save dialog, the
// platform's message box and the recent-file list.
#include "platform/core/CString.h"

class CDocumentHost {
public:
    virtual ~CDocumentHost() = default;
    // The platform's open or save dialog, starting from fileName; FALSE when the user cancelled.
    virtual BOOL DoPromptFileName(CString& fileName, BOOL bOpenFileDialog) = 0;
    // Whether to replace a file that another program changed since the document read or wrote it;
    // TRUE to replace it.
    virtual BOOL ConfirmReplace(const CString& pathName) = 0;
    virtual void ReportError(const CString& message) = 0;
    virtual void AddToRecentFileList(const CString& pathName) = 0;
};
