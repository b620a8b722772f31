#pragma once

// Where the command-line tests run leakcalc: in process, or, when LEAKCALC_COMMAND names a
// program, as that program (the Linux leakcalc, or leakcalc.exe with LEAKCALC_WRAPPER=wine64),
// with the same expectations. A Windows program's text has CRLF line ends; its CSV is
// byte for byte the same as on Linux.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/commandline.h"

extern char **environ;

namespace kalvortest {

inline const char *leakcalcProgram()
{
    const char *program = std::getenv("LEAKCALC_COMMAND");
    return program != nullptr && *program != '\0' ? program : nullptr;
}

inline bool runsWindowsProgram()
{
    const std::string_view program = leakcalcProgram() != nullptr ? leakcalcProgram() : "";
    return program.size() > 4 && (program.ends_with(".exe") || program.ends_with(".EXE"));
}

// The program's words before its arguments: LEAKCALC_WRAPPER (wine64), then the program.
inline std::vector<std::string> programWords(const char *program)
{
    std::vector<std::string> words;
    if (const char *wrapper = std::getenv("LEAKCALC_WRAPPER"); wrapper != nullptr && *wrapper)
        words.emplace_back(wrapper);
    words.emplace_back(program);
    return words;
}

// The program and what runs it, each word quoted for sh.
inline std::string leakcalcCommandLine(const char *builtHere)
{
    std::string line;
    for (const std::string &word :
         programWords(leakcalcProgram() != nullptr ? leakcalcProgram() : builtHere)) {
        line += line.empty() ? "'" : " '";
        for (const char c : word)
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

// Text as Linux writes it: a Windows program's CRLF becomes LF.
inline std::string linuxLineEnds(std::string_view text)
{
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!runsWindowsProgram() || text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
            lines += text[i];
    }
    return lines;
}

// The same, with each line end checked: a Windows program's text has no bare LF.
inline std::string linuxText(std::string_view text)
{
    if (runsWindowsProgram()) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
                ADD_FAILURE() << "a bare LF at byte " << i << " of Windows text:\n" << text;
                break;
            }
        }
    }
    return linuxLineEnds(text);
}

// How long one run may take before it is stopped: ordinary runs end within a second or two,
// under Wine on a loaded machine within a few; a hung run fails instead of blocking the tests.
inline constexpr std::chrono::seconds kRunLimit{90};

// Runs a command (its program and arguments) with input on its standard input; what it writes
// goes to out and err as it is. Returns the exit code, -1 when it did not exit. A run that takes
// longer than kRunLimit is killed: a failure, or told through hung when the caller asks.
inline int runCommand(std::vector<std::string> words, std::string_view input, std::string &out,
                      std::string &err, bool *hung = nullptr)
{
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int in[2], output[2], error[2];
    if (pipe(in) != 0 || pipe(output) != 0 || pipe(error) != 0) {
        ADD_FAILURE() << "no pipes";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, error[1], 2);
    for (const int descriptor : {in[0], in[1], output[0], output[1], error[0], error[1]})
        posix_spawn_file_actions_addclose(&actions, descriptor);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(output[1]);
    close(error[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        close(in[1]);
        close(output[0]);
        close(error[0]);
        return -1;
    }

    // Feeds standard input while reading both outputs, so that no pipe fills up and stalls.
    signal(SIGPIPE, SIG_IGN);
    std::string &rawOut = out;
    std::string &rawErr = err;
    int writeEnd = in[1];
    fcntl(writeEnd, F_SETFL, O_NONBLOCK); // poll promises room for a few bytes, not for all
    if (input.empty()) {
        close(writeEnd);
        writeEnd = -1;
    }
    // Once the program has ended, what it wrote is in the pipes: read without waiting for their
    // ends, which a process it started (a Wine server) may hold open for longer.
    int status = 0;
    bool exited = false;
    bool killed = false;
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    int open = 2;
    while (open > 0 || (writeEnd >= 0 && !exited)) {
        pollfd fds[3] = {{output[0], POLLIN, 0}, {error[0], POLLIN, 0}, {writeEnd, POLLOUT, 0}};
        const int ready = poll(fds, 3, exited ? 0 : 50);
        if ((ready < 0 && errno != EINTR) || (exited && ready == 0))
            break;
        for (int i = 0; i < 2 && ready > 0; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                (i == 0 ? rawOut : rawErr).append(buffer, static_cast<size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(fds[i].fd);
                (i == 0 ? output[0] : error[0]) = -1;
                --open;
            }
        }
        if (writeEnd >= 0 && ready > 0 && fds[2].revents != 0) {
            const ssize_t count =
                write(writeEnd, input.data(), std::min<size_t>(input.size(), 65536));
            if (count > 0)
                input.remove_prefix(static_cast<size_t>(count));
            if ((count < 0 && errno != EINTR && errno != EAGAIN) || input.empty()) {
                close(writeEnd);
                writeEnd = -1;
            }
        }
        if (!exited && waitpid(child, &status, WNOHANG) == child)
            exited = true;
        if (!exited && std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            exited = killed = true;
        }
    }
    for (const int descriptor : {writeEnd, output[0], error[0]}) {
        if (descriptor >= 0)
            close(descriptor);
    }
    while (!exited && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (hung != nullptr)
        *hung = killed;
    if (killed && hung == nullptr) {
        ADD_FAILURE() << words[0] << " did not end within " << kRunLimit.count() << " s";
    } else if (!killed) {
        EXPECT_TRUE(WIFEXITED(status)) << words[0];
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs LEAKCALC_COMMAND with the arguments; its text comes back with Linux line ends, its CSV
// as it is.
inline int runProgram(std::span<const std::string_view> args, std::string_view input,
                      std::string &out, std::string &err)
{
    std::vector<std::string> words = programWords(leakcalcProgram());
    words.insert(words.end(), args.begin(), args.end());
    std::string rawOut, rawErr;
    bool hung = false;
    const bool windows = runsWindowsProgram();
    int code = runCommand(words, input, rawOut, rawErr, windows ? &hung : nullptr);
    // Wine's own failures (its server gone, a start that ends silently or hangs under load, its
    // loader's assertion) are not the program's, which never ends without a word: tried again,
    // and told. A run that hangs every time fails.
    const auto wineFailed = [&] {
        return hung || rawErr.starts_with("wine: ") ||
               rawErr.find("wine client error") != std::string::npos ||
               rawErr.find("Inconsistency detected by ld.so") != std::string::npos ||
               (rawOut.empty() && rawErr.empty() && !args.empty() && args[0] != "batch");
    };
    for (int again = 0; again < 2 && windows && wineFailed(); ++again) {
        std::fprintf(stderr, "Wine failed (%s), run again: %s\n",
                     hung ? "hung" : ("exit " + std::to_string(code)).c_str(), rawErr.c_str());
        rawOut.clear();
        rawErr.clear();
        code = runCommand(words, input, rawOut, rawErr, &hung);
    }
    if (hung)
        ADD_FAILURE() << words[0] << " did not end within " << kRunLimit.count()
                      << " s, three times";
    out += kalvor::cli::writesCsv(args) ? rawOut : linuxText(rawOut);
    err += linuxText(rawErr);
    return code;
}

// Runs a command as the tests ask: as the program LEAKCALC_COMMAND when it is set, else in
// process.
inline int runLeakcalc(std::span<const std::string_view> args, std::string_view input,
                       std::string &out, std::string &err)
{
    if (leakcalcProgram() != nullptr)
        return runProgram(args, input, out, err);
    kalvor::cli::StringStreams streams(input);
    const int code = kalvor::cli::run(args, streams);
    out += streams.out;
    err += streams.err;
    return code;
}

} // namespace kalvortest
