// The window program: everything `dapplix` does that draws or shows something, and the messages about
// a command line it cannot run. The `dapplix` command starts it (shell/main.cpp) with its own arguments.
#include "platform/core/CCommandLineInfo.h"
#include "platform/gdi/QtString.h"
#include "platform/ui/AfxWinMain.h"
#include "platform/ui/TerminalText.h"
#include "shell/HeadlessRun.h"
#include "shell/OutOfMemory.h"
#include "shell/PictureMemory.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Printing a file, registering and unregistering end without ever showing the window.
bool NeedsNoWindow(const std::vector<std::string>& args)
{
    std::vector<CString> arguments;
    for (const std::string& arg : args)
        arguments.push_back(FromQString(QFile::decodeName(QByteArray::fromStdString(arg))));
    CCommandLineInfo info;
    info.ParseArguments(arguments);
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister: return true;
    default: return false;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    ExitWithMessageWhenOutOfMemory();
    KeepPictureMemoryForTheNextPaint();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (IsHeadlessCommandLine(args))
        return RunHeadlessCommandLine(args, std::cout, std::cerr);
    // The document keeps its file's name as text: a name that is not text would reach the file
    // system as another name.
    const auto notText = std::ranges::find_if(args, [](const std::string& arg) { return !IsFileNameText(arg); });
    if (notText != args.end()) {
        std::cerr << "dapplix: " << QuotedArgument(*notText)
                  << " is not valid UTF-8; the program cannot open, print or save under such a name\n";
        return 2;
    }
    const bool hasDisplay = AfxHasDisplay();
    if (!hasDisplay && NeedsNoWindow(args)) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (!hasDisplay) {
        std::cerr << "dapplix: the window needs a graphical session and none can be reached (DISPLAY or "
                     "WAYLAND_DISPLAY); to run without one use --run random|lasvegas, see dapplix --help\n";
        return 1;
    }
    return AfxWinMain(argc, argv);
}
