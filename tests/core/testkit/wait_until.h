#pragma once
// Waiting in a test for what the program under test does: a test waits on the condition it
// needs (a file written, a process ended, a signal taken, a line printed), looking again and
// again, never for a fixed time that decides its result. The limit only ends a wait for
// something that never comes, so it is generous enough for a machine whose every core is
// busy with other work (the suite twice at once, a build beside it): a wait that reaches it
// fails the test, a condition met sooner ends the wait at once.

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace navo::testing {

// The longest a test waits for the program under test.
inline constexpr std::chrono::seconds kPatience{120};
// The same in milliseconds, for Qt's waits (QProcess::waitForFinished and the like).
inline constexpr int kPatienceMs = static_cast<int>(std::chrono::milliseconds(kPatience).count());

// Looks at `done` every few milliseconds until it holds (true) or `limit` has passed (false).
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
    for (const auto end = std::chrono::steady_clock::now() + limit; !done();
         std::this_thread::sleep_for(std::chrono::milliseconds(5)))
        if (std::chrono::steady_clock::now() >= end) return false;
    return true;
}

// A signal mask of a process (or thread) from /proc: its line `field` (SigCgt:, ShdPnd:,
// SigPnd:), 0 when the process is gone.
inline unsigned long long SignalMask(const std::string& status, const std::string& field) {
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(field)) return std::stoull(line.substr(field.size()), nullptr, 16);
    return 0;
}

// True once the process catches `signal`: its handler is in place (/proc's SigCgt mask).
inline bool Catches(pid_t process, int signal) {
    return (SignalMask("/proc/" + std::to_string(process) + "/status", "SigCgt:") >> (signal - 1)) & 1;
}

// Whether this process's main thread sleeps in a call (its state in /proc: S), as it does
// while it waits in a read or a poll: a test's other thread acts once it waits there.
inline bool MainThreadSleeps() {
    std::ifstream stat("/proc/self/task/" + std::to_string(::getpid()) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');  // the state follows the command's name
    return end != std::string::npos && line.size() > end + 2 && line[end + 2] == 'S';
}

}  // namespace navo::testing
