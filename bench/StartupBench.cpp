// Start-up to a mapped window: the program's own start (AfxWinMain with its application object)
// against a bare QMainWindow (startup_bare, beside this program), each in a fresh process that
// ends at its first exposed window, taking turns. Usage: startup_bench [runs] (default 9); prints
// both medians and their ratio.
//
// Both run on the display when there is one. Without one they run offscreen, where the bare
// window never loads a font while the program's menus do: that ratio overstates the start-up.
#include "bench/ExitOnExpose.h"
#include "platform/ui/AfxWinMain.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Milliseconds from spawning `program argument` to its end; negative when it failed.
double TimeChild(const std::string& program, const char* argument)
{
    char* argv[] = { const_cast<char*>(program.c_str()), const_cast<char*>(argument), nullptr };
    const auto start = std::chrono::steady_clock::now();
    // Qt's notes about the offscreen platform would drown the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed.count() : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::string(argv[1]) == "program")
        return AfxWinMain(1, argv);

    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string bareProgram = (self.parent_path() / "startup_bare").string();
    std::vector<double> bare, program;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(TimeChild(bareProgram, nullptr));
        program.push_back(TimeChild(self.string(), "program"));
        if (bare.back() < 0 || program.back() < 0) {
            std::fprintf(stderr, "startup_bench: a child did not show its window\n");
            return 1;
        }
    }
    const double bareMedian = Median(bare), programMedian = Median(program);
    std::printf("start-up to an exposed window (%s), median of %d: bare QMainWindow %.1f ms, dapplix %.1f ms, "
                "ratio %.2f\n",
        platform ? platform : "the display", runs, bareMedian, programMedian, programMedian / bareMedian);
    return 0;
}
