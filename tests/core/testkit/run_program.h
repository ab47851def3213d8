#pragma once
// Runs a program as a child process without a shell: each argument reaches it as it is
// (no quoting), standard input comes from bytes or a file, standard output and error are
// captured or go to files, in a working folder of the caller's choice, with extra
// environment variables. Every run has a time limit (the test's patience, wait_until.h, unless
// the caller gives another): a child still running then is killed and the test fails, naming
// the command, so a hang fails within it. A test may act on the child while it runs (send it a signal, say).
// RunCpmRun runs the headless runner (NAVO_CPMRUN, defined by the
// test target), RunTool any other program (found on PATH when its name has no slash).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "testkit/wait_until.h"

extern char** environ;

namespace navo::testing {

// What a run takes besides its arguments; set by the chained setters, as in
// RunOptions().Stdin("DIR\r").In(folder).Timeout(300).
struct RunOptions {
    std::string Input;                     // the bytes on standard input (when InputFile is empty)
    std::string InputFile;                 // a file read as standard input instead
    std::string OutputFile;                // standard output goes there instead of into Out
    std::string ErrorFile;                 // standard error goes there instead of into Err
    bool ErrorToOutput = false;            // standard error goes where standard output goes
    std::string Folder;                    // the working folder (the files above are relative to it)
    std::vector<std::string> Environment;  // NAME=value, added or replacing this process's
    int TimeoutSeconds = static_cast<int>(kPatience.count());  // killed after this long, and the test fails
    bool InputStaysOpen = false;           // standard input is a pipe that sends nothing and never ends
    std::function<void(pid_t)> WhileRunning;  // called with the child's id once it started
    std::vector<int> Closed;               // of descriptors 0 to 2: closed in the child (`<&-`, `>&-`)

    RunOptions& Stdin(std::string bytes) { return Input = std::move(bytes), *this; }
    RunOptions& StdinFrom(std::string file) { return InputFile = std::move(file), *this; }
    RunOptions& StdoutTo(std::string file) { return OutputFile = std::move(file), *this; }
    RunOptions& StderrTo(std::string file) { return ErrorFile = std::move(file), *this; }
    RunOptions& StderrToStdout() { return ErrorToOutput = true, *this; }
    RunOptions& In(std::string folder) { return Folder = std::move(folder), *this; }
    RunOptions& Env(std::vector<std::string> entries) { return Environment = std::move(entries), *this; }
    RunOptions& Timeout(int seconds) { return TimeoutSeconds = seconds, *this; }
    RunOptions& StdinStaysOpen() { return InputStaysOpen = true, *this; }
    RunOptions& During(std::function<void(pid_t)> work) { return WhileRunning = std::move(work), *this; }
    RunOptions& Closing(std::vector<int> fds) { return Closed = std::move(fds), *this; }
};

struct RunResult {
    int Code = -1;          // the exit status; -1 when it did not start, died of a signal or timed out
    bool TimedOut = false;
    std::string Out, Err;   // what it wrote where it was captured; Err also says why it did not start
};

// Words of a command line separated by spaces, for tables of options that hold no spaces.
inline std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The arguments as one line, separated by spaces, for test messages.
inline std::string CommandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
    return line;
}

// How a child ended: its exit status when it ended by itself, or killed at the time limit.
struct ChildEnd {
    bool Killed = false;
    std::optional<int> ExitCode;  // none when it was killed, died of a signal or was lost
};

// Waits at most `seconds` for the child to end, and kills it when it has not.
inline ChildEnd WaitChild(pid_t child, int seconds) {
    ChildEnd end;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int status = 0;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status)) end.ExitCode = WEXITSTATUS(status);
            return end;
        }
        if (done < 0 && errno != EINTR) return end;
        if (done == 0 && std::chrono::steady_clock::now() >= limit) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            end.Killed = true;
            return end;
        }
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

namespace run_detail {

// An anonymous in-memory file for a captured stream or the input bytes.
inline int MemoryFile(const char* name, const std::string& bytes = {}) {
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) return -1;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

inline std::string ReadAll(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// This process's environment with the given NAME=value entries added or replaced.
inline std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& x : extra) replaced = replaced || x.starts_with(name);
        if (!replaced) merged.emplace_back(entry);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

inline std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace run_detail

// Runs argv[0] with the rest of argv as its arguments.
inline RunResult RunTool(std::vector<std::string> argv, const RunOptions& options = {}) {
    using namespace run_detail;
    RunResult r;
    int silent[2] = {-1, -1};  // a pipe whose write end stays open until the child has ended
    if (options.InputStaysOpen && ::pipe2(silent, O_CLOEXEC) != 0) silent[0] = silent[1] = -1;
    const int in = options.InputStaysOpen         ? silent[0]
                   : options.InputFile.empty() ? MemoryFile("navo_run_in", options.Input)
                                               : -1;
    const int out = options.OutputFile.empty() ? MemoryFile("navo_run_out") : -1;
    const int err = options.ErrorFile.empty() && !options.ErrorToOutput ? MemoryFile("navo_run_err") : -1;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder first: the file names below are relative to it.
    if (!options.Folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.Folder.c_str());
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.InputFile.c_str(), O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.OutputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (options.ErrorToOutput)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else if (err >= 0)
        posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.ErrorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (const int fd : options.Closed) posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> environment = MergedEnvironment(options.Environment);
    const std::vector<char*> args = Pointers(argv), envp = Pointers(environment);
    pid_t child = -1;
    const int failed = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    if (failed != 0) {
        r.Err = argv[0] + ": " + std::strerror(failed);
    } else {
        if (options.WhileRunning) options.WhileRunning(child);
        const ChildEnd end = WaitChild(child, options.TimeoutSeconds);
        r.TimedOut = end.Killed;
        r.Code = end.ExitCode.value_or(-1);
        if (out >= 0) r.Out = ReadAll(out);
        if (err >= 0) r.Err = ReadAll(err);
        if (r.TimedOut) {
            const std::string killed = "killed after " + std::to_string(options.TimeoutSeconds) + " s";
            r.Err += "\n" + argv[0] + ": " + killed;
            ADD_FAILURE() << CommandLine(argv) << ": " << killed << " (the time limit of the run)";
        }
    }
    for (int fd : {in, out, err, silent[1]})
        if (fd >= 0) ::close(fd);
    return r;
}

#ifdef NAVO_CPMRUN
// Runs the headless runner with the arguments.
inline RunResult RunCpmRun(std::vector<std::string> args, const RunOptions& options = {}) {
    args.insert(args.begin(), NAVO_CPMRUN);
    return RunTool(std::move(args), options);
}
#endif

}  // namespace navo::testing
