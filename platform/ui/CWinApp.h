#pragma once
// The application: its one object owns the event loop, the main window and the document templates,
// and is the last stop of the command route.
#include "platform/core/CCmdTarget.h"
#include "platform/core/CString.h"

#include <QStringList>

#include <memory>
#include <vector>

class CCommandLineInfo;
class CDocTemplate;
class CFrameWnd;

class CWinApp : public CCmdTarget {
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

    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out what the command line asks for; FALSE when start-up is not to go on.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    void OnFileNew();
    void OnAppExit();

    CFrameWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strRegistryKey;
    UINT m_nMaxMRU = 0;

protected:
    // The status ExitInstance ends the process with.
    int m_nExitCode = 0;

    DECLARE_MESSAGE_MAP()

private:
    QStringList m_arguments;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();
