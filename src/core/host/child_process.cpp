#include "core/host/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace navo {

namespace {

// The commands running now, by the id of their process group (their own pid); 0 for a free
// place, -1 for one taken by a start under way. The at-once end reads them in a signal
// handler, so they are lock-free atomics.
constexpr int kPlaces = 8;
std::atomic<pid_t> g_running[kPlaces];
static_assert(std::atomic<pid_t>::is_always_lock_free);
// Starts under way: the at-once end waits for each to put its group on the list.
std::atomic<int> g_starting{0};

// The end signals, which the thread that starts a command blocks until the command is on
// the list: a second Ctrl-C taken by that thread in between would end the program before
// the list names the command.
sigset_t EndSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
    return set;
}

void Sleep(long nanoseconds) {
    timespec t{0, nanoseconds};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

long long NowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Whether the process has ended (not reaped: its pid, and so its group's id, stays its own).
bool Ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// A place on the list, taken for a start under way; -1 when every place is taken.
int TakePlace() {
    for (int i = 0; i < kPlaces; ++i) {
        pid_t free = 0;
        if (g_running[i].compare_exchange_strong(free, -1)) return i;
    }
    return -1;
}

// Reads what the pipe holds now into `into` (up to kCaptured bytes, the rest dropped);
// false once it has ended (or failed).
bool Drain(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            const std::size_t room = kCaptured - std::min(kCaptured, into.size());
            into.append(buffer, std::min(room, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;
    }
}

void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Starts the command in a group of its own; its pid, or -1 with errno.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, int out, int err,
            const sigset_t& mask) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, err, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    // Group 0: a group whose id is the command's pid, made before it runs a single step of
    // its own. The signal mask the thread had before it blocked the end signals; SIGPIPE,
    // which navo-cpmrun ignores, back to its default.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    pid_t pid = -1;
    const int e = ::posix_spawnp(&pid, program.c_str(), &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (e != 0) {
        errno = e;
        return -1;
    }
    return pid;
}

}  // namespace

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds limit) {
    CommandResult result;
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) {
        result.Error = std::strerror(errno);
        for (int* fd : {&out[0], &out[1], &err[0], &err[1]}) Close(*fd);
        return result;
    }
    // The command's ends block, as a program expects of its standard output.
    ::fcntl(out[1], F_SETFL, 0);
    ::fcntl(err[1], F_SETFL, 0);

    const sigset_t ends = EndSignalSet();
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &ends, &before);
    ++g_starting;
    const int place = TakePlace();
    pid_t pid = -1;
    int startError = EAGAIN;  // every place taken: as many commands as the list holds run now
    if (place >= 0) {
        pid = Spawn(program, arguments, out[1], err[1], before);
        startError = errno;
        g_running[place] = pid > 0 ? pid : 0;
    }
    --g_starting;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    Close(out[1]);
    Close(err[1]);
    if (pid <= 0) {
        result.Error = std::strerror(startError);
        Close(out[0]);
        Close(err[0]);
        return result;
    }
    result.Started = true;

    // Its end as a descriptor that becomes readable; where the host has none, a look every
    // few milliseconds.
    int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const long long deadline = NowNs() + std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count();
    bool exited = false;
    while (!exited) {
        const long long left = deadline - NowNs();
        if (left <= 0) break;
        pollfd fds[3];
        nfds_t count = 0;
        for (const int fd : {out[0], err[0], ended})
            if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
        const long long wait = ended >= 0 ? (left + 999999) / 1000000 : std::min(left / 1000000 + 1, 10LL);
        if (::poll(fds, count, static_cast<int>(std::min(wait, 60000LL))) < 0 && errno != EINTR) break;
        if (out[0] >= 0 && !Drain(out[0], result.Out)) Close(out[0]);
        if (err[0] >= 0 && !Drain(err[0], result.Err)) Close(err[0]);
        exited = Ended(pid);
    }
    // What it wrote before it ended is in the pipes; a process it left behind that holds
    // them open is not waited for.
    if (out[0] >= 0) Drain(out[0], result.Out);
    if (err[0] >= 0) Drain(err[0], result.Err);
    if (!exited) ::kill(-pid, SIGKILL);  // past the limit: the command and whatever it started
    g_running[place] = 0;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    for (int* fd : {&out[0], &err[0], &ended}) Close(*fd);
    result.Finished = exited;
    if (exited && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    if (exited && WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
    return result;
}

namespace {

// The file PATH names for a program without a slash, as execvp finds it; the name itself
// where none is found (execve then says why).
std::string Located(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return program;
}

}  // namespace

bool StartDetached(const std::string& program, std::string& error) {
    // Everything the children need is made before the fork: between fork and exec they make
    // only system calls, as a child of a program with several threads must.
    const std::string file = Located(program);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    sigset_t none;
    sigemptyset(&none);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    const pid_t middle = ::fork();
    if (middle == 0) {
        // A session of its own, then a child that the session's first process leaves to init:
        // nothing of this program waits for it, and no signal to this program's group or
        // terminal reaches it.
        ::close(told[0]);
        ::setsid();
        const pid_t started = ::fork();
        if (started == 0) {
            ::sigaction(SIGPIPE, &standard, nullptr);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            ::execve(file.c_str(), argv, environ);
        }
        if (started > 0) ::_exit(0);
        // The exec or the fork failed: its cause for the program that waits.
        const int e = errno;
        [[maybe_unused]] const ssize_t n = ::write(told[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(told[1]);
    if (middle < 0) {
        error = std::strerror(errno);
        ::close(told[0]);
        return false;
    }
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The program's exec closes the pipe; a failure writes its errno first.
    int e = 0;
    ssize_t n;
    while ((n = ::read(told[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    ::close(told[0]);
    if (n == static_cast<ssize_t>(sizeof e)) {
        error = std::strerror(e);
        return false;
    }
    return true;
}

void EndCommandsAtOnce() {
    const int saved = errno;
    // A start under way in another thread puts its command on the list within moments.
    for (int i = 0; i < 1000 && g_starting.load() > 0; ++i) Sleep(1000000);
    pid_t groups[kPlaces];
    for (int i = 0; i < kPlaces; ++i) groups[i] = g_running[i].load();
    for (const pid_t g : groups)
        if (g > 0) ::kill(-g, SIGINT);
    const long long deadline = NowNs() + std::chrono::nanoseconds(kAtOnceGrace).count();
    for (;;) {
        bool all = true;
        for (const pid_t g : groups) all = all && (g <= 0 || Ended(g));
        if (all || NowNs() >= deadline) break;
        Sleep(5000000);
    }
    // Whatever is left of each group, the command too when it took no notice of SIGINT.
    for (const pid_t g : groups)
        if (g > 0) ::kill(-g, SIGKILL);
    errno = saved;
}

}  // namespace navo
