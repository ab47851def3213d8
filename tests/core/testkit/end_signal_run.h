#pragma once
// Sequences of the end signals (SIGINT, SIGTERM, SIGHUP) and who sends each, the end the
// programs' rule gives them, and a program run as a terminal starts it, to which a test sends
// such a sequence one signal at a time.
//
// The rule: the first end signal ends the program through its end steps; after it SIGTERM,
// SIGHUP and a SIGINT that a program sends change nothing, and only Ctrl-C typed at the
// terminal ends it at once with 130, without them.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testkit/run_program.h"
#include "testkit/wait_until.h"

namespace navo::testing {

// Who sends a signal: the test itself (kill), another process (kill), the test through
// sigqueue, the test to the program's whole process group (kill -SIG -PGID, as `timeout`,
// a service manager or a shell sends its second copy), or the program's terminal (SIGHUP:
// its master closes and the kernel hangs it up; SIGINT: Ctrl-C typed at it).
enum class Sender { Test, Other, Queue, Group, Terminal };

struct EndSignal {
    int Signal;
    Sender From;
};
using SignalSequence = std::vector<EndSignal>;

inline std::string Describe(const SignalSequence& sent) {
    std::string text;
    for (const EndSignal& s : sent) {
        text += std::string(text.empty() ? "" : ", ") + "SIG" + sigabbrev_np(s.Signal);
        if (s.From == Sender::Other) text += " (another process)";
        if (s.From == Sender::Queue) text += " (sigqueue)";
        if (s.From == Sender::Group) text += " (to the group)";
        if (s.From == Sender::Terminal) text += s.Signal == SIGHUP ? " (hangup)" : " (Ctrl-C)";
    }
    return text;
}

// Whether a sequence ends the program at once, with 130, rather than through its end steps:
// Ctrl-C typed after the first signal.
inline bool EndsAtOnce(const SignalSequence& sent) {
    for (std::size_t i = 1; i < sent.size(); ++i)
        if (sent[i].Signal == SIGINT && sent[i].From == Sender::Terminal) return true;
    return false;
}

// The sequence with its senders: `from` sends the later signals at odd places, the test the
// others; the terminal sends the first SIGHUP (its hangup) and each SIGINT before it (Ctrl-C).
inline SignalSequence SentBy(const std::vector<int>& kinds, Sender from) {
    SignalSequence sent;
    bool hungUp = false;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int signal = kinds[i];
        Sender by = from != Sender::Terminal && i % 2 == 1 ? from : Sender::Test;
        if (from == Sender::Terminal && !hungUp && (signal == SIGHUP || signal == SIGINT)) by = Sender::Terminal;
        hungUp = hungUp || (by == Sender::Terminal && signal == SIGHUP);
        sent.push_back({signal, by});
    }
    return sent;
}

// Every pair of the three signals from each sender, every triple with the senders taking
// turns, then the sequences a user meets spelled out: a closed terminal (the shell's SIGHUP,
// then the kernel's), a service manager or `timeout` (the process, then its group, for
// SIGTERM and for SIGINT), Ctrl-C typed twice, and Ctrl-C typed after `kill -INT` or after
// a signal to the group.
inline std::vector<SignalSequence> PairsAndTriples() {
    constexpr int kKinds[] = {SIGINT, SIGTERM, SIGHUP};
    constexpr Sender kSenders[] = {Sender::Test, Sender::Other, Sender::Queue, Sender::Group, Sender::Terminal};
    std::vector<SignalSequence> table;
    std::size_t turn = 0;
    for (const int a : kKinds)
        for (const int b : kKinds) {
            for (const Sender from : kSenders) table.push_back(SentBy({a, b}, from));
            for (const int c : kKinds) table.push_back(SentBy({a, b, c}, kSenders[turn++ % std::size(kSenders)]));
        }
    table.push_back({{SIGHUP, Sender::Other}, {SIGHUP, Sender::Terminal}});
    table.push_back({{SIGTERM, Sender::Test}, {SIGTERM, Sender::Test}});
    table.push_back({{SIGTERM, Sender::Test}, {SIGTERM, Sender::Other}, {SIGHUP, Sender::Terminal}});
    table.push_back({{SIGINT, Sender::Test}, {SIGINT, Sender::Other}});
    table.push_back({{SIGINT, Sender::Terminal}, {SIGINT, Sender::Terminal}});
    table.push_back({{SIGINT, Sender::Other}, {SIGINT, Sender::Terminal}});
    table.push_back({{SIGTERM, Sender::Test}, {SIGTERM, Sender::Group}});
    table.push_back({{SIGINT, Sender::Test}, {SIGINT, Sender::Group}, {SIGINT, Sender::Group}});
    table.push_back({{SIGINT, Sender::Group}, {SIGINT, Sender::Terminal}});
    return table;
}

// Calls work(0) to work(count - 1), `workers` at a time in threads of their own.
inline void InParallel(std::size_t count, int workers, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) work(i);
        });
    for (std::thread& t : threads) t.join();
}

// Whether `signal` waits for the process to take it: for the whole process, or for one of
// its threads.
inline bool SignalPending(pid_t process, int signal) {
    const unsigned long long bit = 1ull << (signal - 1);
    const std::string proc = "/proc/" + std::to_string(process);
    if (SignalMask(proc + "/status", "ShdPnd:") & bit) return true;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", error))
        if (SignalMask(task.path().string() + "/status", "SigPnd:") & bit) return true;
    return false;
}

// A program started as the leader of a session whose controlling terminal is a new
// pseudo-terminal, as a terminal window or an ssh login starts its shell: the signals the
// terminal sends go to it. Standard input is a pipe that sends nothing and never ends,
// standard output and error go to files; the end signals start with their default actions
// and unblocked, whatever the test's were.
class SessionRun {
public:
    SessionRun(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
               const std::string& err) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char slave[128] = {};
        int input[2] = {-1, -1};
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
            ::ptsname_r(master_, slave, sizeof slave) != 0 || ::pipe2(input, O_CLOEXEC) != 0)
            return;
        input_ = input[1];
        // Everything the child needs, made before the fork: between fork and exec it only
        // makes system calls.
        std::vector<std::string> args = argv, environment = run_detail::MergedEnvironment(env);
        std::vector<char*> a, e;
        for (std::string& s : args) a.push_back(s.data());
        for (std::string& s : environment) e.push_back(s.data());
        a.push_back(nullptr);
        e.push_back(nullptr);
        child_ = ::fork();
        if (child_ == 0) {
            ::setsid();
            const int terminal = ::open(slave, O_RDWR);  // the session's controlling terminal
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int r = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (terminal < 0 || o < 0 || r < 0 || ::dup2(input[0], 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(r, 2) < 0)
                ::_exit(121);
            ::close(terminal);
            struct sigaction standard {};
            standard.sa_handler = SIG_DFL;
            sigset_t none;
            sigemptyset(&none);
            for (const int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &standard, nullptr);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execve(a[0], a.data(), e.data());
            ::_exit(122);
        }
        ::close(input[0]);
        // Held open here too: a master whose slave nobody holds reads no echo.
        slave_ = ::open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~SessionRun() {
        if (child_ > 0 && !ended_) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        for (const int fd : {master_, input_, slave_})
            if (fd >= 0) ::close(fd);
    }
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    bool Started() const { return child_ > 0; }
    pid_t Pid() const { return child_; }

    // True while the program has not ended (it is not reaped).
    bool Running() const {
        siginfo_t info{};
        return !ended_ &&
               ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }

    // Sends one signal and waits until the program has taken it (it is no longer pending) or
    // has ended; false when neither came.
    bool Send(const EndSignal& s) {
        switch (s.From) {
            case Sender::Test: ::kill(child_, s.Signal); break;
            case Sender::Queue: ::sigqueue(child_, s.Signal, sigval{}); break;
            case Sender::Group: ::kill(-child_, s.Signal); break;  // the session's leader leads its group
            case Sender::Other:
                if (const pid_t other = ::fork(); other == 0) {
                    ::kill(child_, s.Signal);
                    ::_exit(0);
                } else {
                    ::waitpid(other, nullptr, 0);
                }
                break;
            case Sender::Terminal:
                if (s.Signal == SIGHUP) {
                    if (!HangUp()) return false;
                } else if (!TypeCtrlC()) {
                    return false;
                }
                break;
        }
        return WaitUntil([&] { return !Running() || !SignalPending(child_, s.Signal); });
    }

    // The exit code; none when it died of a signal, or was killed for outlasting the test's
    // patience.
    std::optional<int> Wait() {
        if (!WaitUntil([&] { return !Running(); })) ::kill(child_, SIGKILL);
        int status = 0;
        ::waitpid(child_, &status, 0);
        ended_ = true;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return std::nullopt;
    }

private:
    // Closes the master: the kernel hangs the terminal up and sends SIGHUP to the session's
    // leader. That comes once no process holds the master (a child forked meanwhile, here or
    // in another test's thread, holds a copy until it execs or ends), so the hangup is
    // awaited where the slave shows it.
    bool HangUp() {
        ::close(master_);
        master_ = -1;
        return WaitUntil([&] {
            pollfd p{slave_, POLLIN, 0};
            return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) != 0;
        });
    }
    // Ctrl-C at the terminal: the line discipline sends SIGINT to the foreground process
    // group, then echoes "^C"; once the echo is there the signal was sent.
    bool TypeCtrlC() {
        if (::write(master_, "\x03", 1) != 1) return false;
        std::string shown;
        return WaitUntil([&] {
            char buffer[64];
            const int flags = ::fcntl(master_, F_GETFL);
            ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            ::fcntl(master_, F_SETFL, flags);
            if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
            return shown.find("^C") != std::string::npos;
        });
    }

    int master_ = -1;
    int slave_ = -1;
    int input_ = -1;  // the write end of standard input, which sends nothing
    pid_t child_ = -1;
    bool ended_ = false;
};

}  // namespace navo::testing
