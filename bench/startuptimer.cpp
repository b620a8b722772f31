// Times programs from the moment they are started until their first window has painted, and
// reads their peak memory at that moment. The programs take turns, run after run, so that a
// busy moment of the machine falls on all of them alike, and each starts after a short pause:
// straight after another program's end, the display server is still tidying up after it.
//
//   startuptimer RUNS PROGRAM [ARG] -- PROGRAM [ARG] -- ...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Program
{
    std::vector<std::string> arguments;
    std::vector<double> milliseconds;
    std::vector<long long> peakKib;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One start; false when the program gave no report.
bool runOnce(Program &program)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char *> argv;
    for (std::string &argument : program.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    usleep(50000);
    pid_t pid = 0;
    const long long started = monotonicNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    long long frame = 0, kib = 0;
    if (const char *at = std::strstr(report.c_str(), "first-frame-ns "))
        frame = std::atoll(at + 15);
    if (const char *at = std::strstr(report.c_str(), "peak-memory-kib "))
        kib = std::atoll(at + 16);
    if (frame <= started || kib <= 0)
        return false;
    program.milliseconds.push_back(static_cast<double>(frame - started) / 1e6);
    program.peakKib.push_back(kib);
    return true;
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: startuptimer RUNS PROGRAM [ARG...] [-- PROGRAM [ARG...]]...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<Program> programs(1);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            programs.emplace_back();
        else
            programs.back().arguments.emplace_back(argv[i]);
    }
    // Warm-up: the files are in the page cache before anything counts.
    for (Program &program : programs) {
        for (int i = 0; i < 3; ++i) {
            if (!runOnce(program)) {
                std::fprintf(stderr, "%s gave no first-frame report\n",
                             program.arguments[0].c_str());
                return 1;
            }
        }
        program.milliseconds.clear();
        program.peakKib.clear();
    }
    for (int run = 0; run < runs; ++run) {
        for (Program &program : programs) {
            if (!runOnce(program))
                return 1;
        }
    }

    const Program &yardstick = programs.front();
    const double baseTime = median(yardstick.milliseconds);
    const double baseKib = static_cast<double>(median(yardstick.peakKib));
    std::printf("%-40s %9s %9s %9s %11s %9s\n", "program (first frame)", "median", "mean", "min",
                "peak KiB", "ratios");
    for (const Program &program : programs) {
        std::string name;
        for (const std::string &argument : program.arguments) {
            if (!name.empty())
                name += ' ';
            name.append(argument, argument.rfind('/') + 1);
        }
        const double time = median(program.milliseconds);
        const long long kib = median(program.peakKib);
        std::printf("%-40.40s %7.1fms %7.1fms %7.1fms %11lld  %.2fx %.2fx\n", name.c_str(), time,
                    mean(program.milliseconds),
                    *std::min_element(program.milliseconds.begin(), program.milliseconds.end()),
                    kib, time / baseTime, static_cast<double>(kib) / baseKib);
    }
    return 0;
}
