#include "platform/ui/CWinApp.h"

#include "platform/core/CCommandLineInfo.h"
#include "platform/core/StandardIds.h"
#include "platform/gdi/QtString.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CResourceScript.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {

CWinApp* theApplication = nullptr;

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName)
        m_strAppName = lpszAppName;
    theApplication = this;
}

CWinApp::~CWinApp()
{
    CloseAllDocuments();
    if (theApplication == this)
        theApplication = nullptr;
}

void CWinApp::SetCommandLine(const QStringList& arguments)
{
    m_strExeName = FromQString(QFileInfo(arguments.value(0)).completeBaseName());
    if (m_strAppName.IsEmpty())
        m_strAppName = FromQString(CResourceScript::Get().String(AFX_IDS_APP_TITLE).value_or(ToQString(m_strExeName)));
    m_arguments = arguments.mid(1);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     qApp, [this] { OnIdle(0); });
    QApplication::exec();
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

BOOL CWinApp::OnIdle(LONG)
{
    if (m_pMainWnd)
        m_pMainWnd->OnIdleUpdateCmdUI();
    return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.emplace_back(pTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

void CWinApp::CloseAllDocuments()
{
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_nMaxMRU = nMaxMRU;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    std::vector<CString> arguments;
    for (const QString& argument : m_arguments)
        arguments.push_back(FromQString(argument));
    rCmdInfo.ParseArguments(arguments);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        break;
    default:
        break;
    }
    if (!m_pMainWnd)
        m_nExitCode = 1;
    return m_pMainWnd != nullptr;
}

// A single-document program keeps its one document: New opens it again in place.
void CWinApp::OnFileNew()
{
    if (CDocTemplate* docTemplate = GetFirstDocTemplate())
        docTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->GetWindow())
        m_pMainWnd->GetWindow()->close();
}

CWinApp* AfxGetApp()
{
    return theApplication;
}

CFrameWnd* AfxGetMainWnd()
{
    return theApplication ? theApplication->m_pMainWnd : nullptr;
}
