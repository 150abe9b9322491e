// The `dapplix` command. It reads every line of long options itself, answers --help, --version and
// a bad line, and runs what draws nothing (--run ... --json, a sweep over seeds), in a process that
// loads no window libraries and so starts in a millisecond or two. The window program is started in
// its place only to open a window, print or draw: with the options already read, or with the
// arguments as given when there are no long options.
#include "cli/CommandLine.h"
#include "cli/OutOfMemory.h"
#include "cli/ParsedOptions.h"
#include "cli/RawStream.h"
#include "cli/RunSteps.h"
#include "platform/core/Result.h"
#include "platform/core/TerminalName.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The file this process runs: as the system names it, or else the path it was started by made
// absolute (the current folder is still the one it started in) with its links followed. Never a
// guess: without /proc, an empty folder would make the current folder's programs this one's.
Result<std::filesystem::path, std::string> ThisProgram()
{
    using Found = Result<std::filesystem::path, std::string>;
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return program;
    const auto* startedAs = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (startedAs && *startedAs)
        program = std::filesystem::canonical(startedAs, error);
    struct stat file {};
    if (!startedAs || !*startedAs || error || stat(program.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return Found::Failure(std::string("this program's own file cannot be found (no /proc/self/exe, and ")
            + (startedAs ? QuotedArgument(startedAs) : std::string("the path it was started by")) + " names no file)");
    return program;
}

// Starts the window program in this process's place: beside this program in the build, in its own
// folder under libexec once installed. Returns only when neither can be started, with the reason.
std::string StartWindowProgram(const std::vector<std::string>& args)
{
    const Result<std::filesystem::path, std::string> program = ThisProgram();
    if (!program.Succeeded())
        return program.Error();
    const std::filesystem::path folder = program.Value().parent_path();
    const std::filesystem::path places[] = { folder / "dapplix-window",
        (folder / DAPPLIX_LIBEXEC_FROM_BIN / "dapplix" / "dapplix-window").lexically_normal() };
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (const std::filesystem::path& place : places) {
        execv(place.c_str(), argv.data());
        const int error = errno;
        if (error != ENOENT)
            return QuotedArgument(place.native()) + ": " + std::strerror(error);
    }
    return "neither " + QuotedArgument(places[0].native()) + " nor " + QuotedArgument(places[1].native()) + " exists";
}

int StartWindowProgramOrSay(const std::vector<std::string>& args)
{
    const std::string why = StartWindowProgram(args);
    std::cerr << "dapplix: cannot start the window program: " << why << "\n";
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // A write past the file size limit then fails with EFBIG, which the program reports, instead of
    // ending it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    ExitWithMessageWhenOutOfMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!IsHeadlessCommandLine(args))
        return StartWindowProgramOrSay(std::vector<std::string>(argv, argv + argc));
    return RunLongOptions(args, std::cout, std::cerr, [argv, &args](const HeadlessOptions& options) {
        if (options.stream)
            return WriteRawStream(options, STDOUT_FILENO, std::cerr);
        if (DrawsNothing(options))
            return RunSteps(
                options, [&options] { return std::make_unique<SeedRun>(options); }, std::cout, std::cerr);
        std::vector<std::string> handed { argv[0] };
        for (std::string& field : OptionsAsArguments(args))
            handed.push_back(std::move(field));
        return StartWindowProgramOrSay(handed);
    });
}
