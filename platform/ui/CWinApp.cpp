/*
 * Carries the application object through a run of the program, from command line to exit code.
 * SetCommandLine keeps the arguments, ParseCommandLine turns them into a command, and
 * ProcessShellCommand carries it out; Run then handles events until Qt's loop ends, and
 * ExitInstance saves the settings and gives the exit code. Opening and making documents goes
 * through the first template added, so one must be added before a command that needs a document.
 * m_pMainWnd stays null until a template has loaded a document and made its frame, which is why
 * the code here tests it before use.
 */
#include "platform/ui/CWinApp.h"

#include "platform/core/CCmdUI.h"
#include "platform/core/CCommandLineInfo.h"
#include "platform/core/CDocument.h"
#include "platform/core/CView.h"
#include "platform/core/StandardIds.h"
#include "platform/text/QtString.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/PrinterSetup.h"
#include "platform/ui/ResourceScript.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeView>

#include <iostream>
#include <optional>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

// Not owned: it points at the CWinApp constructed last, and the destructor clears it only if it
// still names the object being destroyed.
CWinApp* theApplication = nullptr;

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // A null name leaves m_strAppName empty, and SetCommandLine then fills it from the resources
    // or the program's file name.
    if (lpszAppName)
        m_strAppName = lpszAppName;
    theApplication = this;
}

// The frame is closed by AfxWinMain while Qt still runs; deleting a widget here, during the
// process's exit, would outlive Qt when Qt ends the process itself (its display went away).
CWinApp::~CWinApp()
{
    if (theApplication == this)
        theApplication = nullptr;
}

// The executable's name must be set first, as it is the last resort for the application's name.
// completeBaseName drops only the last suffix, so "tool.v2.exe" gives "tool.v2"; an empty argument
// list gives an empty name.
void CWinApp::SetCommandLine(const QStringList& arguments)
{
    m_strExeName = FromQString(QFileInfo(arguments.value(0)).completeBaseName());
    if (m_strAppName.IsEmpty())
        m_strAppName = FromQString(ResourceScript::Get().String(AFX_IDS_APP_TITLE).value_or(ToQString(m_strExeName)));
    // Assistive technology and the window system's class name know the program by this name.
    QCoreApplication::setApplicationName(ToQString(m_strAppName));
    m_arguments = arguments.mid(1);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

// The dispatcher emits aboutToBlock when it is about to wait for events, so OnIdle runs after
// pending events are handled. The dispatcher exists only once the QApplication does, so that must
// be constructed before this call. The value of exec() is dropped: the exit code is m_nExitCode,
// through ExitInstance.
int CWinApp::Run()
{
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp, [this] { OnIdle(0); });
    QApplication::exec();
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    if (m_bSaveProfile)
        SaveStdProfileSettings();
    return m_nExitCode;
}

BOOL CWinApp::OnIdle(LONG)
{
    if (m_pMainWnd)
        m_pMainWnd->OnIdleUpdateCmdUI();
    return FALSE;
}

// Takes ownership of pTemplate, which must not be deleted by the caller. The first one added
// serves OpenDocumentFile and OnFileNew.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.emplace_back(pTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

// The frame goes first, while the documents its views show still exist. m_pMainWnd must be null
// afterwards, because the template installs a new frame there only when it finds none.
void CWinApp::CloseAllDocuments()
{
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    std::vector<CString> arguments;
    for (const QString& argument : m_arguments)
        arguments.push_back(FromQString(argument));
    rCmdInfo.ParseArguments(arguments);
}

// TRUE means the program can go on to its event loop. FALSE means that the command failed or was
// the whole job, as printing and registration are, and m_nExitCode tells which.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    BOOL bResult = TRUE;
    const bool bPrinting = rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrint
        || rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    const bool bOpening = rCmdInfo.m_nShellCommand == CCommandLineInfo::FileNew
        || rCmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen
        || rCmdInfo.m_nShellCommand == CCommandLineInfo::FileDDE;
    // A name that looks like a switch is most likely a file meant to be printed or opened: say how.
    if ((bPrinting || bOpening) && !rCmdInfo.m_strUnknownSwitch.IsEmpty()) {
        // The two-argument arg() fills both places in one pass, so a switch that itself contains
        // "%2" is shown as typed.
        AfxMessageBox(FromQString(QStringLiteral("%1 is not a switch this program knows; to %2 a file whose name "
                                                 "begins with \"-\", put -- before it.")
                                      .arg(ToQString(rCmdInfo.m_strUnknownSwitch),
                                          bPrinting ? QStringLiteral("print") : QStringLiteral("open"))));
        m_nExitCode = 1;
        return FALSE;
    }
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileDDE:
        std::cerr << "dapplix: /dde: there is no DDE service here; starting without it" << std::endl;
        [[fallthrough]];
    case CCommandLineInfo::FileNew:
        if (rCmdInfo.m_strFileName.IsEmpty())
            OnFileNew();
        else
            OpenDocumentFile(rCmdInfo.m_strFileName);
        // OnFileNew returns nothing, so success is read from the window: the single-document
        // template sets it only after the document has loaded.
        bResult = m_pMainWnd != nullptr;
        break;
    case CCommandLineInfo::FileOpen: bResult = OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr; break;
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint: {
        const BOOL bPrintTo = rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo;
        // The whole print is one question to the spooler, with one deadline.
        const PrintSpooler::Question question;
        // Only a file that was printed counts as used: a failed print leaves the list as it was.
        const std::optional<CRecentFileList> recentBefore
            = m_pRecentFileList ? std::optional(*m_pRecentFileList) : std::nullopt;
        // Stays FALSE through every branch that reports an error, so they share the restoring of
        // the list and exit code 1 below. Without a printer in the command, SelectPrinter is not
        // called; the document is opened with bMakeVisible FALSE, as it is only there to be
        // printed.
        BOOL bPrinted = FALSE;
        if (bPrintTo && rCmdInfo.m_strPrinterName.IsEmpty()) {
            AfxMessageBox(FromQString(QCoreApplication::translate(
                "CWinApp", "The printer name is empty: /pt needs a file and the name of a printer.")));
        } else if (rCmdInfo.m_strFileName.IsEmpty()) {
            AfxMessageBox(FromQString(QCoreApplication::translate("CWinApp", "There is no file to print.")));
        } else if (const Result<void, std::string> selected
                   = bPrintTo ? PrinterSetup::SelectPrinter(rCmdInfo.m_strPrinterName) : Result<void, std::string>();
                   !selected.Succeeded()) {
            AfxMessageBox(FromUtf8(selected.Error()));
        } else if (OpenDocumentFile(rCmdInfo.m_strFileName, FALSE) && m_pMainWnd) {
            PrinterSetup::SetNameAsGiven(rCmdInfo.m_strFileName);
            CView* view = m_pMainWnd->GetActiveView();
            bPrinted = view && view->PrintDocument(TRUE);
        }
        if (!bPrinted && recentBefore)
            *m_pRecentFileList = *recentBefore;
        m_nExitCode = bPrinted ? 0 : 1;
        return FALSE;
    }
    // Clearing the flag keeps ExitInstance from writing the settings.
    case CCommandLineInfo::AppRegister: m_bSaveProfile = FALSE; return FALSE;
    case CCommandLineInfo::AppUnregister: {
        CString strReport;
        const BOOL bUnregistered = Unregister(strReport);
        // An embedded run gets no message box; the exit code still carries the outcome.
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(strReport);
        m_nExitCode = bUnregistered ? 0 : 1;
        return FALSE;
    }
    // Leaves bResult TRUE with no document opened, so m_pMainWnd may still be null after success.
    case CCommandLineInfo::FileNothing: break;
    }
    if (!bResult)
        m_nExitCode = 1;
    return bResult;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bMakeVisible)
{
    CDocTemplate* docTemplate = GetFirstDocTemplate();
    return docTemplate ? docTemplate->OpenDocumentFile(lpszFileName, bMakeVisible) : nullptr;
}

// fileName is both input and output: a name passed in is preselected, and it changes only when the
// user accepts.
BOOL CWinApp::DoPromptFileName(CString& fileName, BOOL bOpenFileDialog)
{
    QFileDialog dialog(m_pMainWnd ? m_pMainWnd->GetWindow() : nullptr,
        bOpenFileDialog ? QCoreApplication::translate("CWinApp", "Open")
                        : QCoreApplication::translate("CWinApp", "Save As"));
    dialog.setAcceptMode(bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Shown as the platform names it; every file matches, with an extension or without.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Qt takes the last parentheses as the pattern: "*" matches a file named README, which "*.*"
    // would miss for want of a dot.
    dialog.setNameFilter(QCoreApplication::translate("CWinApp", "All Files (*.*)") + QStringLiteral(" (*)"));
    if (!fileName.IsEmpty())
        dialog.selectFile(ToQString(fileName));
    // Wide and tall enough for the size, type and date columns to read whole beside the names, in
    // digits' widths: a Chinese font's average character is a wide one, twice a digit.
    const QFontMetrics metrics = dialog.fontMetrics();
    dialog.resize(
        dialog.sizeHint().expandedTo(QSize(metrics.horizontalAdvance(QLatin1Char('0')) * 120, metrics.height() * 30)));
    if (auto* details = dialog.findChild<QTreeView*>()) {
        details->header()->setStretchLastSection(false);
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Column 0, the name, takes the width the others leave. This must follow the call for the
        // whole header, which would overwrite it.
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FALSE;
    fileName = FromQString(dialog.selectedFiles().constFirst());
    return TRUE;
}

BOOL CWinApp::ConfirmReplace(const CString& pathName)
{
    const QString text = QCoreApplication::translate("CWinApp",
        "%1 has been changed by another program since it was opened or saved here.\nDo you want to replace it?")
                             .arg(QFileInfo(ToQString(pathName)).fileName());
    return AfxMessageBox(FromQString(text), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CWinApp::ReportError(const CString& message)
{
    AfxMessageBox(message, MB_ICONEXCLAMATION);
}

void CWinApp::AddToRecentFileList(const CString& pathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(pathName);
}

void CWinApp::OnFileOpen()
{
    CString fileName;
    if (DoPromptFileName(fileName, TRUE))
        OpenDocumentFile(fileName);
}

void CWinApp::OnFilePrintSetup()
{
    PrinterSetup::DoPrintSetup(m_pMainWnd ? m_pMainWnd->GetWindow() : nullptr);
}

// A file that cannot be opened any more leaves the list.
BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return FALSE;
    // Ids run on from the start id, so start + 2 is index 2, the third entry. The message map
    // covers sixteen ids whatever the list holds, hence the check against the count.
    const int index = static_cast<int>(nID - m_pRecentFileList->GetStartID());
    if (index >= m_pRecentFileList->GetCount())
        return FALSE;
    // A copy, because operator[] refers into the list's vector and opening a file can reorder it.
    const CString pathName = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(pathName))
        m_pRecentFileList->Remove(index);
    // The command counts as handled even when the file could not be opened.
    return TRUE;
}

// The frame shows one item per entry, or its greyed placeholder while the list is empty.
void CWinApp::OnUpdateRecentFileMenu(CCmdUI*)
{
    // Bound to the first id alone, as one call rebuilds the texts of all entries. Without a list
    // the texts stay empty, as for an empty list.
    QStringList texts;
    const CString currentDir = FromQString(QDir::currentPath());
    for (int i = 0; m_pRecentFileList && i < m_pRecentFileList->GetCount(); ++i)
        texts << ToQString(m_pRecentFileList->GetMenuText(i, currentDir));
    if (m_pMainWnd)
        m_pMainWnd->UpdateRecentFileActions(texts);
}

// A single-document program keeps its one document: New opens it again in place.
void CWinApp::OnFileNew()
{
    // A null path makes the template call OnNewDocument instead of reading a file.
    if (CDocTemplate* docTemplate = GetFirstDocTemplate())
        docTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit()
{
    // close() sends the window a close event, which it can refuse, so the program may keep running
    // after this command.
    if (m_pMainWnd && m_pMainWnd->GetWindow())
        m_pMainWnd->GetWindow()->close();
}

// Null before a CWinApp is constructed and after the current one is destroyed.
CWinApp* AfxGetApp()
{
    return theApplication;
}

CFrameWnd* AfxGetMainWnd()
{
    return theApplication ? theApplication->m_pMainWnd : nullptr;
}
