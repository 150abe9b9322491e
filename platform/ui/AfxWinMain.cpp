#include "platform/ui/AfxWinMain.h"

#include "platform/ui/CWinApp.h"

#include <QApplication>

bool AfxHasDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int AfxWinMain(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    app->SetCommandLine(QApplication::arguments());
    const int status = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->CloseAllDocuments();
    return status;
}
