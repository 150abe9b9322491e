#include "platform/core/CCommandLineInfo.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWinMain.h"
#include "shell/HeadlessRun.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Printing a file, registering and unregistering end without ever showing the window.
bool NeedsNoWindow(const std::vector<std::string>& args)
{
    std::vector<CString> arguments;
    for (const std::string& arg : args)
        arguments.push_back(CString(std::filesystem::path(arg).u16string()));
    CCommandLineInfo info;
    info.ParseArguments(arguments);
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        return true;
    default:
        return false;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (IsHeadlessCommandLine(args))
        return RunHeadlessCommandLine(args, std::cout, std::cerr);
    if (!AfxHasDisplay() && NeedsNoWindow(args)) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        AfxReportToStandardError(TRUE);
    } else if (!AfxHasDisplay()) {
        std::cerr << "dapplix: the window needs a graphical session (DISPLAY or WAYLAND_DISPLAY is not set); "
                     "to run without one use --run random|lasvegas, see dapplix --help\n";
        return 1;
    }
    return AfxWinMain(argc, argv);
}
