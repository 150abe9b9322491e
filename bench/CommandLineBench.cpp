// The command line's speed, each figure measured side by side, in turns, on the same load:
//   - the distribution command through the command line (20000 `--run random` in one process, by the
//     process's own processor time) against the straightforward loop in this process;
//   - one `dapplix --run random --seed N --json` process against distribution_line, the same line
//     from a plain C program (wall time, spawn to exit);
//   - a sweep of Las Vegas seeds with --summary on two threads against one (seeds per second), on a
//     range short enough to be run seed by seed;
//   - the summary of both demonstrations over all 16 777 216 starting states on two threads against
//     cycle_walk, the plain single-threaded walk over the cycle (wall time), with the peak memory;
//   - a summary of 1000 seeds of both, run seed by seed (wall time).
// Usage: command_line_bench [rounds]; dapplix, distribution_line and cycle_walk are found in the build
// tree beside this program.
#include "tests/support/StraightforwardDemonstrations.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ChildTimes {
    double wall; // seconds from spawn to exit
    double cpu;  // the child's own user and system time
    double peakMiB;
};

// Runs the program with its output to /dev/null (or to this program's standard output).
ChildTimes RunChild(const std::vector<std::string>& args, bool showOutput = false)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!showOutput)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return { wall.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024 };
}

double ProcessCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 && argv[1][0] != '-' ? std::atoi(argv[1]) : 5;
    const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string dapplix = (here / ".." / "bin" / "dapplix").string();
    const std::string cLine = (here / "distribution_line").string();
    const std::string cycleWalk = (here / "cycle_walk").string();

    // The command through the command line against the straightforward loop, per command.
    constexpr int kCommands = 20000;
    std::vector<std::string> commands = { dapplix };
    for (int i = 0; i < kCommands; ++i)
        commands.insert(commands.end(), { "--run", "random" });
    commands.insert(commands.end(), { "--seed", "0", "--json" });
    std::vector<double> commandRatios, commandMicroseconds;
    for (int round = 0; round < rounds; ++round) {
        const double perCommand = RunChild(commands).cpu / kCommands;
        const double start = ProcessCpuSeconds();
        for (int i = 0; i < kCommands; ++i)
            benchmark::DoNotOptimize(RunStraightforwardDistribution(static_cast<std::uint32_t>(i), 1));
        const double perLoop = (ProcessCpuSeconds() - start) / kCommands;
        commandRatios.push_back(perLoop / perCommand);
        commandMicroseconds.push_back(perCommand * 1e6);
    }
    std::printf("distribution command through the command line: %.2f us of CPU per command, %.2f x the "
                "straightforward loop (goal at least 5; rounds %.2f to %.2f)\n",
        Median(commandMicroseconds), Median(commandRatios), std::ranges::min(commandRatios),
        std::ranges::max(commandRatios));

    // One process against the C program, in turns.
    std::vector<double> processRatios, dapplixMs, cMs;
    for (int round = 0; round < rounds * 10; ++round) {
        const std::string seed = std::to_string(round);
        const double ours = RunChild({ dapplix, "--run", "random", "--seed", seed, "--json" }).wall;
        const double theirs = RunChild({ cLine, seed }).wall;
        processRatios.push_back(ours / theirs);
        dapplixMs.push_back(ours * 1e3);
        cMs.push_back(theirs * 1e3);
    }
    std::printf("one --run random --seed N --json process: %.2f ms against %.2f ms for the C program, %.2f x "
                "(goal at most 3)\n",
        Median(dapplixMs), Median(cMs), Median(processRatios));

    // A sweep on two threads against one.
    std::vector<double> sweepRatios;
    for (int round = 0; round < rounds; ++round) {
        const auto sweep = [&](const char* jobs) {
            return RunChild({ dapplix, "--run", "lasvegas", "--seed", "0..5998", "--summary", "--jobs", jobs }).wall;
        };
        const double one = sweep("1");
        const double two = sweep("2");
        sweepRatios.push_back(one / two);
    }
    std::printf("sweep of 5999 Las Vegas seeds, two threads against one: %.2f x the seeds per second (goal at least "
                "1.8; rounds %.2f to %.2f)\n",
        Median(sweepRatios), std::ranges::min(sweepRatios), std::ranges::max(sweepRatios));

    // The whole period against the plain walk, in turns.
    std::vector<double> periodRatios, periodSeconds, walkSeconds, peaks;
    for (int round = 0; round < rounds; ++round) {
        const ChildTimes whole = RunChild(
            { dapplix, "--run", "random", "--run", "lasvegas", "--seed", "0..16777215", "--summary", "--jobs", "2" });
        const ChildTimes plain = RunChild({ cycleWalk });
        periodRatios.push_back(whole.wall / plain.wall);
        periodSeconds.push_back(whole.wall);
        walkSeconds.push_back(plain.wall);
        peaks.push_back(whole.peakMiB);
    }
    std::printf("whole period of both demonstrations with --summary --jobs 2: %.2f s against %.2f s for the plain "
                "walk, %.2f x its time (goal at most 1; rounds %.2f to %.2f), peak %.1f MiB (goal at most 128)\n",
        Median(periodSeconds), Median(walkSeconds), Median(periodRatios), std::ranges::min(periodRatios),
        std::ranges::max(periodRatios), std::ranges::max(peaks));

    std::vector<double> smallRange;
    for (int round = 0; round < rounds; ++round)
        smallRange.push_back(RunChild(
            { dapplix, "--run", "random", "--run", "lasvegas", "--seed", "0..999", "--summary", "--jobs", "2" })
                                 .wall);
    std::printf("summary of 1000 seeds of both demonstrations, --jobs 2: %.1f ms\n", Median(smallRange) * 1e3);
    return 0;
}
