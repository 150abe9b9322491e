#include "platform/ui/AfxWinMain.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"

#include <QApplication>
#include <QFile>

#include <X11/Xlib.h>

#include <algorithm>
#include <string_view>

namespace {

// Qt ends the process when the X server that DISPLAY names does not answer: ask it first.
bool XServerAnswers()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

QtMessageHandler qtHandler = nullptr;

// Qt's notes about the session's runtime folder (it makes its own) are nothing the user can act on.
void QuietAboutTheRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: ")))
        return;
    qtHandler(type, context, message);
}

// On these platforms no window is ever seen, so no message box can be answered.
bool NobodyCanAnswer()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}

} // namespace

void AfxQuietAboutTheRuntimeFolder()
{
    qtHandler = qInstallMessageHandler(QuietAboutTheRuntimeFolder);
}

bool AfxHasDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith("xcb"))
        return XServerAnswers();
    if (!platform.isEmpty() && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || XServerAnswers();
}

int AfxWinMain(int argc, char* argv[])
{
    // Qt takes its own options (-style, -reverse, ...) out of the arguments, but only before "--":
    // after it every argument is the program's, as written.
    char** const optionsEnd
        = std::find_if(argv, argv + argc, [](const char* argument) { return std::string_view(argument) == "--"; });
    QStringList afterOptions;
    for (char** argument = optionsEnd; argument != argv + argc; ++argument)
        afterOptions << QFile::decodeName(*argument);
    int qtArgc = static_cast<int>(optionsEnd - argv);
    AfxQuietAboutTheRuntimeFolder();
    QApplication application(qtArgc, argv);
    if (NobodyCanAnswer())
        AfxReportToStandardError(TRUE);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->SetCommandLine(QApplication::arguments() + afterOptions);
    const int status = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->CloseAllDocuments();
    return status;
}
