// The window program: everything `dapplix` does that draws or shows something. The `dapplix` command
// starts it (cli/main.cpp) with its own arguments, or, for a run that draws, with the options it
// has read (cli/ParsedOptions.h).
#include "cli/FinishOutput.h"
#include "cli/OutOfMemory.h"
#include "cli/ParsedOptions.h"
#include "engine/Tasks.h"
#include "export/DrawingRun.h"
#include "platform/core/CCommandLineInfo.h"
#include "platform/core/FileName.h"
#include "platform/text/TerminalText.h"
#include "platform/ui/AfxWinMain.h"
#include "window/PictureMemory.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

CCommandLineInfo Parsed(const std::vector<std::string>& args)
{
    std::vector<CString> arguments;
    for (const std::string& arg : args)
        arguments.push_back(StringFromPath(arg)); // every byte kept
    CCommandLineInfo info;
    info.ParseArguments(arguments);
    return info;
}

// Printing a file, registering and unregistering end without ever showing the window, and so
// does a line with a switch the program does not know: it only says how to name such a file.
bool NeedsNoWindow(const CCommandLineInfo& info)
{
    if (!info.m_strUnknownSwitch.IsEmpty())
        return true;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister: return true;
    default: return false;
    }
}

// Qt and fontconfig open fonts and their caches as they draw: without descriptors to spare Qt
// aborts, or draws the text in whatever font it could still open.
constexpr size_t kDescriptorsNeeded = 16;

bool EnoughDescriptors()
{
    std::vector<int> opened;
    while (opened.size() < kDescriptorsNeeded) {
        const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            break;
        opened.push_back(fd);
    }
    const bool enough = opened.size() == kDescriptorsNeeded;
    for (const int fd : opened)
        close(fd);
    return enough;
}

// How to do without a window: a --run of each task the command line knows.
std::string HowToRunWithout()
{
    std::string how = "; to run without one use --run ";
    const char* separator = "";
    for (const Task& task : Tasks()) {
        if (!task.runName.empty()) {
            how.append(separator).append(task.runName);
            separator = "|";
        }
    }
    return how + ", see dapplix --help";
}

} // namespace

int main(int argc, char* argv[])
{
    // A write past the file size limit then fails with EFBIG, which the program reports, instead of
    // ending it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    ExitWithMessageWhenOutOfMemory();
    KeepPictureMemoryForTheNextPaint();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!EnoughDescriptors()) {
        std::cerr << "dapplix: too few file descriptors are allowed (ulimit -n) to draw with fonts; the program "
                     "needs "
                  << kDescriptorsNeeded << " besides those open\n";
        return IsHeadlessCommandLine(args) ? 2 : 1;
    }
    if (IsHeadlessCommandLine(args)) {
        const std::optional<HeadlessOptions> options = OptionsFromArguments(args);
        if (!options) {
            std::cerr << "dapplix-window: long options are read by dapplix; run dapplix instead\n";
            return 2;
        }
        return FinishOutput(RunDrawing(*options, std::cout, std::cerr), std::cout, std::cerr);
    }
    // Qt's own options are Qt's to read, never the program's switches or file names.
    const std::vector<std::string> own = ProgramArguments(argc, argv);
    const CCommandLineInfo info = Parsed(own);
    // The document keeps its file's name as text: a name that is not text would reach the file
    // system as another name.
    const auto notText = std::ranges::find_if(own, [](const std::string& arg) { return !IsFileNameText(arg); });
    if (notText != own.end()) {
        const bool printer = info.m_nShellCommand == CCommandLineInfo::FilePrintTo
            && PathFromString(info.m_strPrinterName).native() == *notText;
        std::cerr << "dapplix: " << (printer ? "the printer name " : "") << QuotedArgument(*notText)
                  << (printer ? " is not valid UTF-8, and every printer's name is, so no printer has this one\n"
                              : " is not valid UTF-8; the program cannot open, print or save under such a name\n");
        return 2;
    }
    if (!info.m_strExtraArgument.IsEmpty()) {
        std::cerr << "dapplix: " << QuotedArgument(PathFromString(info.m_strExtraArgument).native())
                  << " is one argument too many: "
                  << (info.m_nShellCommand == CCommandLineInfo::FilePrintTo
                             ? "/pt takes a file, a printer, a driver and a port\n"
                             : "the program takes one file\n");
        return 2;
    }
    const Result<void, std::string> window = WindowCanBeShown(argc, argv);
    if (!window.Succeeded() && NeedsNoWindow(info)) {
        RunWithoutWindow(argc, argv);
    } else if (!window.Succeeded()) {
        std::cerr << "dapplix: " << window.Error() << HowToRunWithout() << "\n";
        return 1;
    }
    return AfxWinMain(argc, argv);
}
