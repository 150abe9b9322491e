#include "platform/ui/AfxWinMain.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"

#include <QApplication>

#include <X11/Xlib.h>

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

// Qt's note that the session has no runtime folder (it makes its own) is nothing the user can act on.
void QuietAboutTheRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
}

// On these platforms no window is ever seen, so no message box can be answered.
bool NobodyCanAnswer()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}

} // namespace

bool AfxHasDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || XServerAnswers();
}

int AfxWinMain(int argc, char* argv[])
{
    qtHandler = qInstallMessageHandler(QuietAboutTheRuntimeFolder);
    QApplication application(argc, argv);
    if (NobodyCanAnswer())
        AfxReportToStandardError(TRUE);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->SetCommandLine(QApplication::arguments());
    const int status = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->CloseAllDocuments();
    return status;
}
