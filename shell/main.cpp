// The `dapplix` command. A run without a window that draws nothing (--run ... --json, a sweep over
// seeds) runs here, in a process that loads no window libraries and so starts in a millisecond or two;
// everything else is the window program's, started in this process's place with the same arguments.
#include "shell/HeadlessSweep.h"
#include "shell/OutOfMemory.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// This program only asks whether the line is good: the window program gives the messages about a bad
// one, in the terminal's own quoting.
std::string AsGiven(std::string_view argument)
{
    return std::string(argument);
}

bool DrawsNothing(const HeadlessOptions& options)
{
    return !options.help && !options.version && std::ranges::none_of(options.steps, &HeadlessStep::IsExport);
}

// Beside this program in the build, in its own folder under libexec once installed.
std::filesystem::path WindowProgram()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path beside = folder / "dapplix-window";
    if (std::filesystem::exists(beside, error))
        return beside;
    return folder / DAPPLIX_LIBEXEC_FROM_BIN / "dapplix" / "dapplix-window";
}

} // namespace

int main(int argc, char* argv[])
{
    // A write past the file size limit then fails with EFBIG, which the program reports, instead of
    // ending it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    ExitWithMessageWhenOutOfMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (IsHeadlessCommandLine(args)) {
        const HeadlessParse parse = ParseHeadlessOptions(args, AsGiven);
        const HeadlessOptions& options = parse.options;
        if (parse.error.empty() && DrawsNothing(options))
            return FinishOutput(
                RunSteps(
                    options, [&options] { return std::make_unique<SeedRun>(options); }, std::cout, std::cerr),
                std::cout, std::cerr);
    }
    const std::filesystem::path window = WindowProgram();
    execv(window.c_str(), argv);
    std::cerr << "dapplix: cannot start the window program " << window << ": " << std::strerror(errno) << "\n";
    return 1;
}
