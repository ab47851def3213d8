// The host's one rule for waiting on a descriptor (host_calls.h): while the program has not
// been asked to end, a pipe whose reader is slow gets every byte in order; once it has, a
// write or read that cannot go on at once gives up with EINTR (standard error's messages too,
// once they write through it), whether the signal came before the call or while it waited,
// and what can go on (a file, a pipe with room, a stream with bytes) still goes on whole. The
// cases with a signal run in a child process, which ends with 0 when the case held, else 1
// with what it saw on standard error.
#include "core/host/host_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/host/end_signals.h"
#include "core/host/standard_streams.h"
#include "testkit/wait_until.h"

namespace navo {
namespace {

using namespace std::chrono_literals;

// A pipe; its read end does not wait, as the program opens its streams (input_opening.h).
struct Pipe {
    int Read = -1, Write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        Read = ends[0], Write = ends[1];
        ::fcntl(Read, F_SETFL, ::fcntl(Read, F_GETFL) | O_NONBLOCK);
    }
    ~Pipe() {
        for (const int fd : {Read, Write})
            if (fd >= 0) ::close(fd);
    }
    std::size_t Capacity() const { return static_cast<std::size_t>(::fcntl(Write, F_GETPIPE_SZ)); }
};

std::vector<uint8_t> Counting(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 256);
    return bytes;
}

// What a call gave: its count and errno, in words for the child's report.
std::string Gave(long count, int error) {
    return "gave " + std::to_string(count) + (error != 0 ? std::string(", ") + std::strerror(error) : "");
}

// A pipe whose reader stopped reading: the write takes what fits, then gives up.
std::string StalledWrite() {
    Pipe p;
    const std::vector<uint8_t> data = Counting(3 * p.Capacity());
    const std::size_t done = HostWriteAll(p.Write, data.data(), data.size());
    const int error = errno;
    return done == p.Capacity() && error == EINTR ? "" : Gave(static_cast<long>(done), error);
}

// A stream whose writer sends nothing and stays: the read gives up.
std::string SilentRead() {
    Pipe p;
    uint8_t byte = 0;
    const ssize_t n = HostRead(p.Read, &byte, 1);
    const int error = errno;
    return n == -1 && error == EINTR ? "" : Gave(n, error);
}

std::string PipeWithRoom() {
    Pipe p;
    const std::vector<uint8_t> data = Counting(1000);
    const std::size_t done = HostWriteAll(p.Write, data.data(), data.size());
    std::vector<uint8_t> back(data.size());
    const bool same = ::read(p.Read, back.data(), back.size()) == ssize_t(back.size()) && back == data;
    return done == data.size() && same ? "" : Gave(static_cast<long>(done), errno);
}

std::string RegularFile() {
    std::string path = ::testing::TempDir() + "navo_host_calls_XXXXXX";
    const int fd = ::mkstemp(path.data());
    ::unlink(path.c_str());
    const std::vector<uint8_t> data = Counting(300000);
    const std::size_t done = HostWriteAll(fd, data.data(), data.size());
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return done == data.size() && size == off_t(data.size()) ? "" : Gave(static_cast<long>(done), errno);
}

std::string StreamWithBytes() {
    Pipe p;
    char bytes[8] = {};
    if (::write(p.Write, "ab", 2) != 2) return "the pipe took nothing";
    const ssize_t n = HostRead(p.Read, bytes, sizeof bytes);
    return n == 2 && std::string(bytes, 2) == "ab" ? "" : Gave(n, errno);
}

// Standard error into a pipe whose reader stopped: the message takes what fits and fails.
std::string StalledStandardError() {
    Pipe p;
    const int saved = ::dup(STDERR_FILENO);
    if (!WriteStandardErrorThroughHostCalls("test")) return "no stream";
    ::dup2(p.Write, STDERR_FILENO);
    const std::string message(3 * p.Capacity(), 'x');
    const int n = std::fprintf(stderr, "%s", message.c_str());
    const int error = errno;
    ::dup2(saved, STDERR_FILENO);
    int held = 0;
    ::ioctl(p.Read, FIONREAD, &held);
    return n < 0 && held > 0 ? "" : Gave(n, error) + ", " + std::to_string(held) + " bytes in the pipe";
}

void ExitWith(const std::string& wrong) {
    if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());
    std::_Exit(wrong.empty() ? 0 : 1);
}

TEST(HostCalls, OnceTheProgramWasAskedToEndAWaitGivesUpAndTheRestGoesOnWhole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* What;
        std::string (*Check)();
        bool SignalWhileWaiting;  // else before the call
    } cases[] = {
        {"a write to a pipe whose reader stopped, the signal before it", StalledWrite, false},
        {"the same, the signal while it waits", StalledWrite, true},
        {"a read of a stream that sends nothing, the signal before it", SilentRead, false},
        {"the same, the signal while it waits", SilentRead, true},
        {"a message to standard error into a pipe whose reader stopped, the signal before it",
         StalledStandardError, false},
        {"the same, the signal while it waits", StalledStandardError, true},
        {"a pipe with room takes all", PipeWithRoom, false},
        {"a regular file takes all", RegularFile, false},
        {"a stream with bytes gives them", StreamWithBytes, false},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                // A wait that does not give up fails the case instead of holding it.
                ::alarm(static_cast<unsigned>(testing::kPatience.count()));
                EndSignals ends;
                // The signal goes to the process: any of its threads may take it; while it
                // waits: once the main thread sleeps in its wait.
                std::thread signaller([&] {
                    if (c.SignalWhileWaiting) testing::WaitUntil(testing::MainThreadSleeps);
                    ::kill(::getpid(), SIGTERM);
                });
                if (!c.SignalWhileWaiting) signaller.join();
                const std::string wrong = c.Check();
                if (signaller.joinable()) signaller.join();
                ExitWith(wrong);
            },
            ::testing::ExitedWithCode(0), "")
            << c.What;
    }
}

// No signal: a reader that takes a little at a time, with pauses, gets every byte in order,
// and the end of the writer's bytes.
TEST(HostCalls, APipeWhoseReaderIsSlowGetsEveryByte) {
    Pipe p;
    const std::vector<uint8_t> data = Counting(5 * p.Capacity() + 123);
    std::vector<uint8_t> got;
    std::thread reader([&] {
        uint8_t buffer[1000];
        for (ssize_t n; (n = HostRead(p.Read, buffer, sizeof buffer)) > 0;) {
            got.insert(got.end(), buffer, buffer + n);
            std::this_thread::sleep_for(1ms);
        }
    });
    const std::size_t done = HostWriteAll(p.Write, data.data(), data.size());
    ::close(p.Write);
    p.Write = -1;
    reader.join();
    EXPECT_EQ(done, data.size()) << std::strerror(errno);
    EXPECT_TRUE(got == data) << got.size() << " bytes came of " << data.size();
}

}  // namespace
}  // namespace navo
