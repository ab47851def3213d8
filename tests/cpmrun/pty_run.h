#pragma once
// navo-cpmrun run as a person runs it: on a pseudo-terminal of its own, whose keys the test
// types and whose screen it reads; and the waits such tests make for a child, each on the
// condition it needs within a limit.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testkit/file_bytes.h"
#include "testkit/wait_until.h"

namespace navo::testing {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// True while the child has not ended (it is not reaped).
inline bool Running(pid_t child) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Waits up to `limit` for `done`.
inline bool Within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    for (const auto end = Clock::now() + limit; !done(); std::this_thread::sleep_for(10ms))
        if (Clock::now() >= end) return false;
    return true;
}

// The fields of a process's /proc stat line after its command, from its state (field 3) on;
// empty when the process is gone.
inline std::vector<std::string> StatFields(const std::filesystem::path& process) {
    // A process that ends while its line is read makes the read fail: FileText gives nothing.
    const std::string stat = FileText((process / "stat").string());
    const std::size_t close = stat.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) return fields;
    std::istringstream rest(stat.substr(close + 1));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

// Kills every process of session `session` but its leader.
inline void EndSession(pid_t session) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos || std::stol(name) == session) continue;
        const std::vector<std::string> fields = StatFields(entry.path());
        if (fields.size() > 3 && fields[3] == std::to_string(session))  // field 6: the session
            ::kill(static_cast<pid_t>(std::stol(name)), SIGKILL);
    }
}

// Runs a bash script on the terminal as its controlling process, as a script started from
// an interactive shell runs: $NAVO_CPMRUN names navo-cpmrun.
inline constexpr struct BashScript {
} kBashScript;

// navo-cpmrun on a new pseudo-terminal whose controlling process it is, as an interactive
// shell starts it (in the foreground, or in the background of the terminal), with extra
// NAME=value entries in its environment; or a script that runs it there.
class PtyRun {
public:
    PtyRun(std::vector<std::string> args, bool background = false, const std::vector<std::string>& env = {}) {
        args.insert(args.begin(), NAVO_CPMRUN);
        Start(args, background, env);
    }
    PtyRun(BashScript, const std::string& script, std::vector<std::string> env = {}) {
        env.push_back(std::string("NAVO_CPMRUN=") + NAVO_CPMRUN);
        Start({"/bin/bash", "-c", script}, false, env);
    }
    // Every process left of the terminal's session ends with it (a script's jobs too).
    ~PtyRun() {
        if (child_ > 0) EndSession(child_);
        if (child_ > 0 && Running(child_)) ::kill(child_, SIGKILL);
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    PtyRun(const PtyRun&) = delete;
    PtyRun& operator=(const PtyRun&) = delete;

    bool Started() const { return child_ > 0; }
    pid_t Child() const { return child_; }
    // The terminal's mode before the run, and now.
    const termios& Before() const { return before_; }
    termios Mode() const {
        termios now{};
        ::tcgetattr(slave_, &now);
        return now;
    }
    bool Echoes() const { return (Mode().c_lflag & ECHO) != 0; }
    // The run took the terminal (it no longer echoes).
    bool Taken() const {
        return WaitUntil([&] { return !Echoes(); });
    }
    void Type(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }
    // The terminal hangs up, as when its window is closed: nothing shows or is typed any more.
    void HangUp() {
        ::close(master_);
        master_ = -1;
    }
    // What the terminal showed, read until it holds `text` or `limit` has passed.
    std::string ShownUntil(const std::string& text, std::chrono::milliseconds limit = kPatience) {
        return ShownUntil([&](const std::string& shown) { return shown.find(text) != std::string::npos; }, limit);
    }
    // ... until `done` says what it shows is enough.
    std::string ShownUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit) {
        Within(limit, [&] {
            Read();
            return done(shown_);
        });
        return shown_;
    }
    // What the terminal showed, read until the run has ended (at most `limit`).
    std::string ShownToTheEnd(std::chrono::milliseconds limit) {
        Within(limit, [&] { return !Read() && !Running(child_); });
        return shown_;
    }
    // What the terminal showed so far.
    const std::string& Shown() {
        while (Read()) {
        }
        return shown_;
    }
    // The exit status, once the run has ended (killed when it outlasts the test's patience).
    int Status() {
        int status = -1;
        if (!WaitUntil([&] { return !Running(child_); })) ::kill(child_, SIGKILL);
        ::waitpid(child_, &status, 0);
        child_ = -1;
        return status;
    }

private:
    void Start(std::vector<std::string> args, bool background, const std::vector<std::string>& env) {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
        ::tcgetattr(slave_, &before_);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(master_);
            if (::login_tty(slave_) != 0) ::_exit(120);
            if (background) {
                // Another job takes the terminal's foreground (it waits there until the
                // terminal hangs up as this process ends).
                const pid_t job = ::fork();
                if (job == 0) {
                    ::setpgid(0, 0);
                    for (;;) ::pause();
                }
                ::setpgid(job, job);
                ::signal(SIGTTOU, SIG_IGN);
                ::tcsetpgrp(STDIN_FILENO, job);
                ::signal(SIGTTOU, SIG_DFL);
            }
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            for (const std::string& e : env) {
                const std::size_t eq = e.find('=');
                ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            ::execv(argv[0], argv.data());
            ::_exit(122);
        }
    }

    // Reads what the terminal holds, waiting up to 10 ms for it; false when nothing came.
    bool Read() {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 10) != 1) return false;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        shown_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1, slave_ = -1;
    pid_t child_ = -1;
    termios before_{};
    std::string shown_;
};

// One step of a session typed as a person types it: once the screen shows Prompt at its end
// (the guest waits for a key), the Keys.
struct AtPrompt {
    std::string Prompt;
    std::string Keys;
};

// Types each step once the screen, grown since the keys before, ends with its prompt. False,
// with the step that waited in vain, when a prompt did not come within `limit`.
inline bool TypeAtPrompts(PtyRun& run, const std::vector<AtPrompt>& steps, std::chrono::milliseconds limit = kPatience) {
    std::size_t typedAt = 0;  // the screen's length when the last keys were typed
    for (const AtPrompt& step : steps) {
        const auto waits = [&](const std::string& shown) {
            return shown.size() > typedAt && shown.size() >= step.Prompt.size() &&
                   shown.compare(shown.size() - step.Prompt.size(), step.Prompt.size(), step.Prompt) == 0;
        };
        const std::string shown = run.ShownUntil(waits, limit);
        if (!waits(shown)) {
            ADD_FAILURE() << "no prompt \"" << step.Prompt << "\" before \"" << step.Keys << "\" in:\n" << shown;
            return false;
        }
        typedAt = shown.size();
        run.Type(step.Keys);
    }
    return true;
}

}  // namespace navo::testing
