#pragma once
// The application: its one object owns the event loop, the main window and the document templates,
// and is the last stop of the command route.
#include "platform/core/CCmdTarget.h"
#include "platform/core/CDocumentHost.h"
#include "platform/core/CString.h"

#include <QStringList>

#include <memory>
#include <vector>

class CCmdUI;
class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CRecentFileList;
class QSettings;

class CWinApp : public CCmdTarget, public CDocumentHost {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Without a name the application is named by string 57344, or else by the executable's base name.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Names the executable and keeps the arguments for ParseCommandLine (argv of the process).
    void SetCommandLine(const QStringList& arguments);

    virtual BOOL InitInstance();
    // The event loop: runs until the main window closes, with the idle update before each wait.
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL OnIdle(LONG lCount);

    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    // Destroys the main window, then ends every document.
    void CloseAllDocuments();

    // The per-user settings live in the settings file of this organisation and the application's name.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Reads the recent-file list of nMaxMRU entries and the preview's page count; ExitInstance
    // writes them back. A damaged or unreadable settings file gives an empty list.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    std::unique_ptr<QSettings> OpenProfile() const;
    // Deletes the program's settings; FALSE when they could not all be removed. strReport says
    // what was done, or why not.
    BOOL Unregister(CString& strReport);

    // Opens the file into the document of the first template; null when it could not be opened.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bMakeVisible = TRUE);

    BOOL DoPromptFileName(CString& fileName, BOOL bOpenFileDialog) override;
    BOOL ConfirmReplace(const CString& pathName) override;
    void ReportError(const CString& message) override;
    void AddToRecentFileList(const CString& pathName) override;

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out what the command line asks for; FALSE when start-up is not to go on.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    CFrameWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strRegistryKey;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    UINT m_nNumPreviewPages = 0;

protected:
    // The status ExitInstance ends the process with.
    int m_nExitCode = 0;

    DECLARE_MESSAGE_MAP()

private:
    QStringList m_arguments;
    // After registering or unregistering, the end of the program writes no settings.
    BOOL m_bSaveProfile = TRUE;
    // The recent files as the settings file listed them at the start, to tell what another
    // instance of the program added since.
    std::vector<CString> m_recentFilesAsRead;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();
