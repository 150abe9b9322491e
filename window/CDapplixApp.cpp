/*
 * Turns the task table into menu resources, then starts the program and opens its main window. The
 * constructor runs with the global theApp, before main, so the ids, prompts and menu items are in
 * place by the time InitInstance runs. InitInstance then goes from platform setup through settings
 * and the document template to the command line, and each stage relies on those before it.
 */
#include "window/CDapplixApp.h"

#include "cli/Resource.h"
#include "engine/CDapplixDoc.h"
#include "engine/Tasks.h"
#include "platform/core/CCommandLineInfo.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxStartup.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/ResourceScript.h"
#include "render/CDapplixView.h"
#include "window/CAboutDlg.h"
#include "window/CMainFrame.h"

#include <QGuiApplication>

BEGIN_MESSAGE_MAP(CDapplixApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, &CDapplixApp::OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CDapplixApp theApp;

namespace {

// The desktop entry's name is the window's app id on Wayland and the WM_CLASS instance on X11, so
// the desktop shows the launcher's icon and name beside the window.
void TieWindowsToTheDesktopEntry()
{
    constexpr const char* desktopId = "org.dapplix.Dapplix";
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopId));
    // A RESOURCE_NAME the user has set wins over the program's own.
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", desktopId);
}

} // namespace

CDapplixApp::CDapplixApp()
{
    ResourceScript::AddIds(kResourceIds);
    std::vector<MenuItemResource> items;
    for (const Task& task : Tasks()) {
        const ResourceId id[] = { { task.idName, task.command } };
        ResourceScript::AddIds(id);
        // A task with an empty prompt gets its id and menu item but no string.
        if (*task.prompt)
            ResourceScript::AddString(task.command, QString::fromUtf8(task.prompt));
        items.push_back(
            { .nID = task.command, .text = QString::fromUtf8(task.menuText), .bGrayed = false, .bSeparator = false });
    }
    ResourceScript::AddMenuItems(QStringLiteral("tasks"), std::move(items));
}

CDapplixApp::~CDapplixApp() = default;

BOOL CDapplixApp::InitInstance()
{
    INITCOMMONCONTROLSEX InitCtrls;
    InitCtrls.dwSize = sizeof(InitCtrls);
    InitCtrls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&InitCtrls);

    CWinApp::InitInstance();
    // Must come before ProcessShellCommand, which can create the first window.
    TieWindowsToTheDesktopEntry();

    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED, MB_OK);
        return FALSE;
    }
    AfxEnableControlContainer();

    // The settings folder is named first, because LoadStdProfileSettings reads the recent files,
    // at most 4, from it.
    SetRegistryKey(kSettingsFolder);
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME, RUNTIME_CLASS(CDapplixDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CDapplixView)));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // The template has to be registered by now, as opening or creating a document goes through it.
    // FALSE ends the program here, before m_pMainWnd is used.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CDapplixApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
