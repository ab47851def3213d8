// navo-cpmrun and its signals and terminal: the end signals end the run through its end
// steps, however many come and from whichever program (`timeout -s INT` too), but for Ctrl-C
// typed again at the terminal, which ends it at once; the first ends a write that waits for
// a reader that stopped reading, a signal ignored at its start stays ignored, and on a
// terminal (a pseudo-terminal here, as from an interactive shell) keys reach the guest as
// typed, echoed once by the guest, with the terminal's own mode back on every way out. A
// network send held by a peer that never reads ends at the instruction limit as at a signal,
// and a signal that ends a connect is named in the port's log.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cpmrun_test_files.h"
#include "pty_run.h"
#include "testkit/end_signal_run.h"
#include "testkit/file_bytes.h"
#include "testkit/full_listener.h"
#include "testkit/run_program.h"
#include "testkit/small_buffer_listener.h"
#include "testkit/wait_until.h"

namespace navo::testing {
namespace {

std::string Guest(const char* name) { return std::string(NAVO_GUESTS) + "/" + name + ".com"; }

// A host printer whose print command waits until the test releases it (the file named by
// NAVO_TEST_RELEASE in its environment appears), or until the printer is gone (the test has
// ended): a spooler's job, sent in the end steps, holds the program there, up to the
// program's own limit for a print command (15 s). It notes each end signal that reaches it,
// and its job's end, in the file NAVO_TEST_PRINTER_LOG names, and takes no other notice of
// them, so only the program that started it ends it.
class WaitingPrinter {
public:
    WaitingPrinter() : folder_(TempPath("printer")) {
        std::filesystem::create_directories(folder_);
        Command("lpstat", "echo Office");
        Command("lp", "log=${NAVO_TEST_PRINTER_LOG:-/dev/null}\n"
                      "for s in INT TERM HUP; do trap \"echo $s >> '$log'\" $s; done\n"
                      "while [ ! -e \"$NAVO_TEST_RELEASE\" ] && [ -e \"$0\" ]; do sleep 0.02; done\n"
                      "echo printed >> \"$log\"");
    }
    ~WaitingPrinter() { std::filesystem::remove_all(folder_); }
    // PATH with the printer's commands first.
    std::string Path() const { return "PATH=" + folder_ + ":" + std::getenv("PATH"); }
    // Device 3 a spooler to the printer.
    std::vector<std::string> Options() const { return {"--spool", "3=printer:Office"}; }
    // Whether the program gave up waiting for the print command before the test released it
    // (its standard error says so): the hold ran out, and a run held there showed nothing.
    static bool HoldRanOut(const std::string& err) { return err.find("lp: no answer") != std::string::npos; }
    // How often a test runs a case whose hold ran out.
    static constexpr int kAttempts = 3;

private:
    void Command(const std::string& name, const std::string& body) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::string folder_;
};

// A child of `parent` whose command is `name`, as /proc shows it; 0 while there is none.
pid_t ChildNamed(pid_t parent, const std::string& name) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string process = entry.path().filename().string();
        if (process.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = FileText(entry.path().string() + "/stat");
        const std::size_t open = stat.find(" ("), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        long ppid = 0;
        if (stat.substr(open + 2, close - open - 2) == name && rest >> state >> ppid && ppid == parent && state != 'Z')
            return static_cast<pid_t>(std::stol(stat));
    }
    return 0;
}

// A process that has not ended: there, and no zombie.
bool Alive(pid_t pid) {
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

// Each pair and triple of SIGINT, SIGTERM and SIGHUP, from the test, another process,
// sigqueue, the program's whole process group or the run's terminal (its hangup, Ctrl-C
// typed at it), sent once the guest has printed and waits, each taken before the next is
// sent; the later ones while the spooler's job, handed to the print command in the end
// steps, holds the run. The run ends through its end steps (the printer page written after
// the job) with 128 + the first signal, unless Ctrl-C typed at the terminal follows the
// first, which ends it at once (130, no page); a SIGINT that a program sends is one more end
// signal. The print command runs in a group of its own: no signal reaches it, and it prints
// its job; or, where the run ended at once, it has ended too. The cases run side by side.
TEST(CpmRunSignals, EndSignalsEndTheRunThroughItsEndStepsButCtrlCTypedAgain) {
    const WaitingPrinter printer;
    const std::vector<SignalSequence> table = PairsAndTriples();
    struct Outcome {
        bool Ready = false, Taken = false, PrinterEnded = false;
        pid_t Printer = 0;
        std::optional<int> Code;
        std::string Page, Err, Printed;
    };
    std::vector<Outcome> outcomes(table.size());
    const std::string root = TempPath("end_signals");
    InParallel(table.size(), 8, [&](std::size_t i) {
        Outcome& o = outcomes[i];
        // A run whose hold ran out before its signals were all taken (the program waits
        // for a print command no longer than its own limit, which a machine whose every core
        // is busy may outlast) tells nothing of them: it runs again.
        for (int attempt = 0; attempt < WaitingPrinter::kAttempts; ++attempt) {
            const std::string dir = root + "/" + std::to_string(i) + "." + std::to_string(attempt);
            std::filesystem::create_directories(dir);
            std::vector<std::string> args = {NAVO_CPMRUN};
            for (const std::string& a : printer.Options()) args.push_back(a);
            for (const std::string& a : std::vector<std::string>{"--printer", "4=" + dir + "/page.txt", "--upload",
                                                                 dir + "/up.bin"})
                args.push_back(a);
            args.push_back(Guest("print_then_wait"));
            SessionRun run(args,
                           {printer.Path(), "NAVO_TEST_RELEASE=" + dir + "/release",
                            "NAVO_TEST_PRINTER_LOG=" + dir + "/printer.log", "HOME=" + dir},
                           dir + "/out.txt", dir + "/err.txt");
            o.Ready = run.Started() && WaitUntil([&] {
                          std::error_code error;
                          return std::filesystem::file_size(dir + "/up.bin", error) == 14;  // "hello device" CR LF
                      });
            o.Taken = o.Ready;
            for (std::size_t k = 0; k < table[i].size(); ++k) {
                o.Taken = o.Taken && run.Send(table[i][k]);
                // The first began the end steps: the later ones come while the job is handed over.
                if (k == 0 && o.Taken) WaitUntil([&] { return (o.Printer = ChildNamed(run.Pid(), "lp")) != 0; });
            }
            if (EndsAtOnce(table[i])) {
                // Released only once the run has ended, so that nothing but the run ends it.
                o.Code = run.Wait();
                o.PrinterEnded = o.Printer != 0 && WaitUntil([&] { return !Alive(o.Printer); });
                std::ofstream(dir + "/release").put('\n');
            } else {
                std::ofstream(dir + "/release").put('\n');
                o.Code = run.Wait();
            }
            o.Page = FileText(dir + "/page.txt");
            o.Err = FileText(dir + "/err.txt");
            o.Printed = FileText(dir + "/printer.log");
            if (!WaitingPrinter::HoldRanOut(o.Err)) break;
        }
    });
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(Describe(table[i]));
        const Outcome& o = outcomes[i];
        ASSERT_TRUE(o.Ready) << "the guest did not print: " << o.Err;
        EXPECT_FALSE(WaitingPrinter::HoldRanOut(o.Err)) << "the hold ran out in every attempt";
        EXPECT_TRUE(o.Taken) << "a signal was not taken";
        const bool atOnce = EndsAtOnce(table[i]);
        EXPECT_EQ(o.Code, atOnce ? 128 + SIGINT : 128 + table[i].front().Signal) << o.Err;
        EXPECT_EQ(o.Page.find("hello device") != std::string::npos, !atOnce) << "page: " << o.Page << o.Err;
        EXPECT_NE(o.Printer, 0) << "the print command never ran";
        if (atOnce) {
            EXPECT_TRUE(o.PrinterEnded) << "the print command outlived the run";
            EXPECT_EQ(o.Printed.find("printed"), std::string::npos) << o.Printed;
        } else {
            EXPECT_EQ(o.Printed, "printed\n") << "a signal reached the print command";
        }
    }
    std::filesystem::remove_all(root);
}

// `timeout -s INT` sends its signal twice for one request, to the program and then to its
// group, as it sends SIGTERM: the run ends through its end steps either way (the printer
// page written), with 128 + the signal. timeout is told to act (its own SIGALRM, as when its
// time is up) once the guest has printed, however slow the start.
TEST(CpmRunSignals, TimeoutWithSigintKeepsTheEndStepsAsWithSigterm) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(std::string("timeout -s ") + sigabbrev_np(signal));
        const std::string dir = TempPath("timeout");
        std::filesystem::create_directories(dir);
        bool printed = false;
        const RunResult r = RunTool({"timeout", "--preserve-status", "-s", sigabbrev_np(signal), "1000", NAVO_CPMRUN,
                                     "--printer", "4=" + dir + "/page.txt", "--upload", dir + "/up.bin", "--spool",
                                     "3=file:" + dir + "/spool.txt", Guest("print_then_wait")},
                                    RunOptions().StdinStaysOpen().During([&](pid_t timeout) {
                                        printed = WaitUntil([&] {
                                            std::error_code error;
                                            return std::filesystem::file_size(dir + "/up.bin", error) == 14;
                                        });
                                        ::kill(timeout, SIGALRM);
                                    }));
        EXPECT_TRUE(printed) << r.Err;
        EXPECT_EQ(r.Code, 128 + signal) << r.Err;
        EXPECT_NE(FileText(dir + "/page.txt").find("hello device"), std::string::npos) << "no page: " << r.Err;
        std::filesystem::remove_all(dir);
    }
}

// The guest's digits in an output: how many, or -1 when they are not '0' to '9' repeated.
long DigitsInOrder(const std::string& text) {
    long n = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') continue;
        if (ch != '0' + n % 10) return -1;
        ++n;
    }
    return n;
}

// True once the named pipe can take no more. Asked of a write end of the test's own, which
// never writes, as the program's poll() asks it.
bool PipeFull(int writer) {
    pollfd p{writer, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 0;
}

// True while the program waits for room to write: its main thread sleeps in the host's wait
// for a descriptor (host_calls.cpp), a poll() of two descriptors (the output and the end
// notice) without a time limit, as /proc shows the call a sleeping thread is in.
bool WaitsToWrite(pid_t child) {
    std::ifstream in("/proc/" + std::to_string(child) + "/syscall");
    unsigned long long call = 0, fds = 0, count = 0, limit = 0;
    if (!(in >> call >> std::hex >> fds >> count >> limit)) return false;  // "running", or gone
    if (call == SYS_poll) return count == 2 && (limit & 0xFFFFFFFFu) == 0xFFFFFFFFu;
    return call == SYS_ppoll && count == 2 && limit == 0;  // no time limit: no timespec
}

// A first SIGINT, SIGTERM or SIGHUP ends a write that waits for a reader that stopped
// reading, whichever output it is (the upload file, a spool file, the printer page written
// in the end steps, standard output): the bytes it could not take are its failure (74, named
// on standard error), the run ends through its end steps, and every other output holds all
// the guest wrote to it. The guest writes each byte to every output in turn, so the others
// hold as many of its digits as each other, one apart at most. The cases run side by side.
TEST(CpmRunSignals, TheFirstSignalEndsAWriteToAReaderThatStoppedReading) {
    enum Output { Upload, Spool, Page, Stdout, kOutputs };
    const struct {
        Output Stalled;
        const char* Name;
        const char* Says;  // on standard error; {fifo}: the stalled pipe
    } outputs[] = {
        {Upload, "upload", "navo-cpmrun: the upload file can take no more output: the run ended"},
        {Spool, "spool file", "navo-cpmrun: the spooler of device 3 can take no more output: the run ended"},
        {Page, "printer page", "Cannot write the file \"{fifo}\": Interrupted system call."},
        {Stdout, "standard output",
         "navo-cpmrun: standard output (Interrupted system call) can take no more output: the run ended"},
    };
    constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    constexpr std::size_t kCases = std::size(outputs) * std::size(kSignals);
    struct Outcome {
        bool Made = false, Stalled = false, Ended = false;
        RunResult Run;
        std::string Fifo, Files[kOutputs];
    };
    std::vector<Outcome> outcomes(kCases);
    const std::string root = TempPath("stalled");
    InParallel(kCases, 6, [&](std::size_t i) {
        const auto& o = outputs[i / std::size(kSignals)];
        Outcome& out = outcomes[i];
        const std::string dir = root + "/" + std::to_string(i);
        std::filesystem::create_directories(dir);
        out.Fifo = dir + "/stalled.fifo";
        if (::mkfifo(out.Fifo.c_str(), 0600) != 0) return;
        const int reader = ::open(out.Fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // never reads
        const int writer = ::open(out.Fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // never writes
        out.Made = reader >= 0 && writer >= 0;
        std::string* files = out.Files;
        files[Upload] = dir + "/up.bin", files[Spool] = dir + "/spool.txt", files[Page] = dir + "/page.txt";
        files[Stdout] = dir + "/out.txt";
        files[o.Stalled] = out.Fifo;
        if (out.Made)
            out.Run = RunCpmRun({"--max-instructions", "4000000", "--upload", files[Upload], "--spool",
                                 "3=file:" + files[Spool], "--printer", "4=" + files[Page],
                                 Guest("every_output_forever")},
                                RunOptions().StdoutTo(files[Stdout]).During([&](pid_t child) {
                                    // The pipe full, and the program in its write: a
                                    // write it buffers goes out only at its next flush.
                                    out.Stalled = WaitUntil([&] { return PipeFull(writer) && WaitsToWrite(child); });
                                    ::kill(child, kSignals[i % std::size(kSignals)]);
                                    out.Ended = WaitUntil([&] { return !Running(child); });
                                }));
        for (const int fd : {reader, writer})
            if (fd >= 0) ::close(fd);
    });
    for (std::size_t i = 0; i < kCases; ++i) {
        const auto& o = outputs[i / std::size(kSignals)];
        const Outcome& out = outcomes[i];
        SCOPED_TRACE(std::string(o.Name) + " stalled, then SIG" + sigabbrev_np(kSignals[i % std::size(kSignals)]));
        ASSERT_TRUE(out.Made) << "no named pipe " << out.Fifo;
        EXPECT_TRUE(out.Stalled) << "the pipe never filled";
        EXPECT_TRUE(out.Ended) << "still running after the first signal";
        EXPECT_EQ(out.Run.Code, 74) << out.Run.Err;
        EXPECT_NE(out.Run.Err.find(Replace(o.Says, "{fifo}", out.Fifo)), std::string::npos) << out.Run.Err;
        long least = -1, most = -1;
        for (int k = 0; k < kOutputs; ++k) {
            if (k == o.Stalled) continue;
            const long digits = DigitsInOrder(FileText(out.Files[k]));
            EXPECT_GT(digits, 0) << out.Files[k] << " is empty or out of order";
            least = least < 0 ? digits : std::min(least, digits);
            most = std::max(most, digits);
        }
        EXPECT_LE(most - least, 1) << "an output lost bytes: " << least << " to " << most << " digits";
    }
    std::filesystem::remove_all(root);
}

// A TCP peer on the loopback that accepts one connection and never reads it while the
// program runs: a send to it is held once its receive buffer and the sender's are full. Its
// receive buffer is the least the kernel gives, and its segments small (536 bytes): the
// sender's kernel grows its send buffer by the size and count of the segments acknowledged,
// so the send is held after some 30 KB, not a few MB.
class DeafPeer {
public:
    DeafPeer() {
        const SmallBufferListener listener = ListenWithSmallBuffer(536);
        listener_ = listener.Fd;
        port_ = listener.Port;
    }
    ~DeafPeer() {
        for (const int fd : {peer_, listener_})
            if (fd >= 0) ::close(fd);
    }
    int Port() const { return port_; }
    // True once the program's send is held, where the guest sends without end: connected, and
    // the bytes the sender's kernel holds for this peer (its send queue, as /proc/net/tcp
    // shows it) have not changed for a while: the queue is full and the rest waits in the
    // program.
    bool SendHeld() {
        if (peer_ < 0) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1) return false;
            peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            return false;
        }
        const long queued = SenderQueue();
        const auto now = std::chrono::steady_clock::now();
        if (queued != queued_) queued_ = queued, since_ = now;
        return queued_ > 0 && now - since_ > std::chrono::milliseconds(300);
    }
    // Once the program has ended: what reached this peer, read until the connection ends.
    std::string ReadToEnd() {
        std::string got;
        WaitUntil([&] {
            pollfd p{peer_ >= 0 ? peer_ : listener_, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1) return false;
            if (peer_ < 0) {
                peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                return peer_ < 0;
            }
            char buffer[1 << 16];
            const ssize_t n = ::recv(peer_, buffer, sizeof buffer, 0);
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
            return n <= 0;
        });
        return got;
    }

private:
    // The send queue of the connection whose far end is this peer, -1 while there is none.
    long SenderQueue() const {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);  // the heading
        char remote[16];
        std::snprintf(remote, sizeof remote, "0100007F:%04X", static_cast<unsigned>(port_));
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, far, state, queues;
            if (fields >> slot >> local >> far >> state >> queues && far == remote && state == "01")
                return std::stol(queues.substr(0, queues.find(':')), nullptr, 16);
        }
        return -1;
    }

    int listener_ = -1, peer_ = -1, port_ = 0;
    long queued_ = -1;
    std::chrono::steady_clock::time_point since_{};
};

// Whatever the guest waits for, the first SIGTERM, SIGINT or SIGHUP ends the run through its
// end steps (the printer page written) with 128 + the signal, and at once: a network send
// held by a peer that never reads (the pending send is dropped at its end, not waited for),
// and a wait for a console key. The limit of the wait for the end only guards against a
// hang. The cases run side by side.
TEST(CpmRunSignals, TheFirstSignalEndsEveryWait) {
    const struct {
        const char* Name;
        const char* Guest;
        bool Net;  // device 5 a network port connected to a peer that never reads
    } waits[] = {{"a network send that a peer never takes", "net_flood", true},
                 {"a wait for a console key", "print_then_wait", false}};
    constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    constexpr std::size_t kCases = std::size(waits) * std::size(kSignals);
    struct Outcome {
        bool Held = false, Ended = false;
        RunResult Run;
        std::string Page;
    };
    std::vector<Outcome> outcomes(kCases);
    const std::string root = TempPath("end_waits");
    InParallel(kCases, 6, [&](std::size_t i) {
        const auto& w = waits[i / std::size(kSignals)];
        Outcome& o = outcomes[i];
        const std::string dir = root + "/" + std::to_string(i);
        std::filesystem::create_directories(dir);
        DeafPeer peer;
        std::vector<std::string> args = {"--printer", "4=" + dir + "/page.txt", "--upload", dir + "/up.bin", "--spool",
                                         "3=file:" + dir + "/spool.txt"};
        if (w.Net)  // messages of 1423 bytes, which fill the queues soon
            for (const std::string& a : {std::string("--net"), "5=client:127.0.0.1:" + std::to_string(peer.Port()),
                                         std::string("--setting"), std::string("NET5/SendType=6")})
                args.push_back(a);
        args.push_back(Guest(w.Guest));
        o.Run = RunCpmRun(args, RunOptions().StdinStaysOpen().Env({"HOME=" + dir}).During([&](pid_t child) {
            o.Held = WaitUntil([&] {
                std::error_code error;
                return std::filesystem::file_size(dir + "/up.bin", error) == 14 && (!w.Net || peer.SendHeld());
            });
            ::kill(child, kSignals[i % std::size(kSignals)]);
            o.Ended = WaitUntil([&] { return !Running(child); }, std::chrono::seconds(30));
        }));
        o.Page = FileText(dir + "/page.txt");
    });
    for (std::size_t i = 0; i < kCases; ++i) {
        const int signal = kSignals[i % std::size(kSignals)];
        SCOPED_TRACE(std::string(waits[i / std::size(kSignals)].Name) + ", then SIG" + sigabbrev_np(signal));
        const Outcome& o = outcomes[i];
        EXPECT_TRUE(o.Held) << "the guest never came to its wait: " << o.Run.Err;
        EXPECT_TRUE(o.Ended) << "still running 30 s after the signal";
        EXPECT_EQ(o.Run.Code, 128 + signal) << o.Run.Err;
        EXPECT_NE(o.Run.Err.find("interrupted by signal " + std::to_string(signal)), std::string::npos) << o.Run.Err;
        EXPECT_NE(o.Page.find("hello device"), std::string::npos) << "no page: " << o.Run.Err;
    }
    std::filesystem::remove_all(root);
}

// The instruction limit ends a network send held by a peer that never reads, as it ends an
// input wait: each turn of the held send counts as an instruction and costs no more than an
// input wait's turn, so the run ends with 3 within seconds of the hold (at a turn per 20 ms it
// would take hours; the run's time limit only guards against a hang). What reached the peer
// is the guest's digits in order, nothing lost or doubled; and far fewer than the quarter of
// the limit that a run never held sends, four instructions a digit: the limit came in the hold.
TEST(CpmRunSignals, TheInstructionLimitEndsANetworkSendThatAPeerNeverTakes) {
    constexpr long kLimit = 400'000;
    const std::string dir = TempPath("held_send");
    std::filesystem::create_directories(dir);
    DeafPeer peer;
    ASSERT_NE(peer.Port(), 0);
    const RunResult r = RunCpmRun({"--max-instructions", std::to_string(kLimit), "--upload", dir + "/up.bin", "--net",
                                   "5=client:127.0.0.1:" + std::to_string(peer.Port()), "--setting",
                                   "NET5/SendType=6", Guest("net_flood")},
                                  RunOptions().StdinStaysOpen().Env({"HOME=" + dir}));
    EXPECT_EQ(r.Code, 3) << r.Err;
    const long digits = DigitsInOrder(peer.ReadToEnd());
    EXPECT_GT(digits, 0) << "the peer got nothing, or digits out of order";
    EXPECT_LT(digits, kLimit / 4 / 2) << "the send was never held";
    std::filesystem::remove_all(dir);
}

// A send held long (the peer reads nothing until the send has stood still for a while) goes
// on once the peer reads: the peer gets every byte the guest sent, in order, and the guest
// runs to its end. The turns of a long hold run the host's events only after each rest,
// which must still see the peer's reading.
TEST(CpmRunSignals, ASendHeldLongGoesOnWhenThePeerReads) {
    const std::string dir = TempPath("late_reader");
    std::filesystem::create_directories(dir);
    DeafPeer peer;
    ASSERT_NE(peer.Port(), 0);
    bool held = false;
    std::string got;
    const RunResult r = RunCpmRun({"--net", "5=client:127.0.0.1:" + std::to_string(peer.Port()), "--setting",
                                   "NET5/SendType=6", Guest("net_count")},
                                  RunOptions().StdinStaysOpen().Env({"HOME=" + dir}).During([&](pid_t child) {
                                      held = WaitUntil([&] { return peer.SendHeld(); });
                                      got = peer.ReadToEnd();
                                      // The connection ends as the run ends, a little before the
                                      // program has gone (a sanitized build takes longer over it).
                                      WaitUntil([&] { return !Running(child); });
                                      if (Running(child)) ::kill(child, SIGKILL);  // the send never went on
                                  }));
    EXPECT_TRUE(held) << "the send was never held: " << r.Err;
    EXPECT_EQ(r.Code, 0) << r.Err;
    std::string sent;
    for (int i = 0; i < 100'000; ++i) sent += static_cast<char>('0' + i % 10);
    sent += '\n';
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent) << "the peer's bytes differ from the guest's";
    std::filesystem::remove_all(dir);
}

// A signal that ends a connection attempt still under way (the peer's host answers none:
// its listener's queue is full) is what the port's log names, not a timeout that never came.
TEST(CpmRunSignals, TheLogOfAConnectEndedByASignalNamesTheSignal) {
    FullListener silent;
    ASSERT_TRUE(silent.Ready);
    const std::string dir = TempPath("connect");
    std::filesystem::create_directories(dir);
    bool connecting = false;
    const RunResult r = RunCpmRun(
        {"--net", "5=client:127.0.0.1:" + std::to_string(silent.Port), "--setting",
         "NET5/TimeOut=0.01",  // 864 s: no timeout comes before the signal
         Guest("net_flood")},
        RunOptions().StdinStaysOpen().Env({"HOME=" + dir}).StderrTo(dir + "/err.txt").During([&](pid_t child) {
            connecting = WaitUntil([&] { return FileText(dir + "/err.txt").find("Connecting") != std::string::npos; });
            ::kill(child, SIGTERM);
        }));
    const std::string err = FileText(dir + "/err.txt");
    EXPECT_TRUE(connecting) << err;
    EXPECT_EQ(r.Code, 128 + SIGTERM) << err;
    EXPECT_NE(err.find(" - Connect Interrupted\n"), std::string::npos) << err;
    EXPECT_NE(err.find("device 5: + Signal 15 (SIGTERM)\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("Timeout"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

// A signal the program was started with ignored (nohup, a background job of a script) stays
// ignored; the others still end the run through its end steps.
TEST(CpmRunSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    const std::string spin = WriteProgram("spin.com", kCountForever);
    const struct {
        int Ignored, Other;
    } cases[] = {{SIGHUP, SIGTERM}, {SIGINT, SIGHUP}, {SIGTERM, SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.Ignored));
        struct sigaction ignore {}, before{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(c.Ignored, &ignore, &before);  // the child starts with it ignored
        bool caught = false;
        const RunResult r = RunCpmRun({"--max-instructions", "400000000000", spin},
                                      RunOptions().StdinStaysOpen().During([&](pid_t child) {
                                          // Once its handlers are in place, however slow the start.
                                          caught = WaitUntil([&] { return Catches(child, c.Other); });
                                          // An ignored signal is dropped as it is sent; a taken one
                                          // would be noted first, and end the run with its number.
                                          ::kill(child, c.Ignored);
                                          WaitUntil([&] { return !SignalPending(child, c.Ignored); });
                                          ::kill(child, c.Other);
                                      }));
        ::sigaction(c.Ignored, &before, nullptr);
        EXPECT_TRUE(caught);
        EXPECT_EQ(r.Code, 128 + c.Other) << r.Err;
    }
    ::unlink(spin.c_str());
}

bool SameMode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Ctrl-C ends the run with 130, the terminal's own mode back.
void EndByCtrlC(PtyRun& run) {
    run.Type("\x03");
    const int status = run.Status();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_TRUE(SameMode(run.Mode(), run.Before()));
}

// Keys reach the guest as they are typed, without Enter and without the terminal's echo:
// the guest's brackets alone show, Enter as CR; Ctrl-S, Ctrl-Z and Ctrl-\ reach it as their
// codes, Ctrl-C ends the run (130).
TEST(CpmRunTerminal, KeysReachTheGuestAsTypedAndCtrlCEndsTheRun) {
    PtyRun run({Guest("keys")});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Taken()) << "the terminal still echoes";
    const termios during = run.Mode();
    EXPECT_EQ(during.c_lflag & ICANON, 0u);
    EXPECT_NE(during.c_lflag & ISIG, 0u);
    run.Type("ab");
    EXPECT_EQ(run.ShownUntil("[b]"), "[a][b]");
    run.Type("\r\x13\x1a\x1c");
    EXPECT_EQ(run.ShownUntil("[\x1c]"), "[a][b][\r][\x13][\x1a][\x1c]");
    EndByCtrlC(run);
}

// A stopped run gives the terminal its own mode back, and takes it again once continued.
TEST(CpmRunTerminal, AStopGivesTheTerminalBackUntilTheRunGoesOn) {
    PtyRun run({Guest("keys")});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Taken());
    ::kill(run.Child(), SIGTSTP);
    ASSERT_TRUE(WaitUntil([&] {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(run.Child()), &info, WSTOPPED | WNOHANG) == 0 && info.si_pid != 0;
    })) << "not stopped";
    EXPECT_TRUE(SameMode(run.Mode(), run.Before()));
    ::kill(run.Child(), SIGCONT);
    EXPECT_TRUE(run.Taken()) << "not taken again";
    run.Type("k");
    EXPECT_EQ(run.ShownUntil("[k]"), "[k]");
    EndByCtrlC(run);
}

// The terminal's own mode comes back however the run ends.
TEST(CpmRunTerminal, EveryWayOutGivesTheTerminalItsModeBack) {
    const WaitingPrinter printer;
    // The guest prints to the waiting printer, whose job then holds the run in its end steps.
    const std::string upload = TempPath("every_way_out.bin");
    std::vector<std::string> waiting = printer.Options();
    for (const std::string& a : {std::string("--upload"), upload, Guest("print_then_wait")}) waiting.push_back(a);
    const auto printed = [&upload] {
        std::error_code error;
        return std::filesystem::file_size(upload, error) == 14;  // "hello device" CR LF
    };
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        std::function<void(PtyRun&)> Act;  // once the terminal was taken
        bool Exited;
        int Code;  // the exit code, or the signal it died of
    } cases[] = {
        {"its own end", {"--max-instructions", "2000000", Guest("keys")}, nullptr, true, 3},
        {"a file that cannot be read", {"--settings", TempPath("missing.ini"), Guest("keys")}, nullptr, true, 66},
        {"a signal, through the end steps", {Guest("keys")}, [](PtyRun& r) { ::kill(r.Child(), SIGTERM); }, true, 143},
        {"Ctrl-C typed after another signal, at once",
         waiting,
         [&](PtyRun& r) {
             ASSERT_TRUE(WaitUntil(printed));
             ::kill(r.Child(), SIGTERM);
             ASSERT_TRUE(WaitUntil([&] { return !SignalPending(r.Child(), SIGTERM); }));
             r.Type("\x03");
         },
         true, 130},
        {"a signal that kills it", {Guest("keys")}, [](PtyRun& r) { ::kill(r.Child(), SIGUSR1); }, false, SIGUSR1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A run whose printer's hold ran out runs again (see WaitingPrinter).
        for (int attempt = 0; attempt < WaitingPrinter::kAttempts; ++attempt) {
            std::filesystem::remove(upload);
            PtyRun run(c.Args, false, {printer.Path()});
            ASSERT_TRUE(run.Started());
            if (c.Act) {
                ASSERT_TRUE(run.Taken());
                c.Act(run);
            }
            const int status = run.Status();
            if (WaitingPrinter::HoldRanOut(run.Shown()) && attempt + 1 < WaitingPrinter::kAttempts) continue;
            EXPECT_EQ(WIFEXITED(status), c.Exited) << status << run.Shown();
            EXPECT_EQ(c.Exited ? WEXITSTATUS(status) : WTERMSIG(status), c.Code) << status << run.Shown();
            EXPECT_TRUE(SameMode(run.Mode(), run.Before()));
            break;
        }
    }
    std::filesystem::remove(upload);
}

// A run in the background of its terminal leaves the terminal as it is (and is not
// stopped for changing it), also once its guest runs (it has written to its upload file).
TEST(CpmRunTerminal, ARunInTheBackgroundLeavesTheTerminalAlone) {
    const std::string dir = TempPath("background");
    std::filesystem::create_directories(dir);
    PtyRun run({"--upload", dir + "/up.bin", "--spool", "3=file:" + dir + "/spool.txt", Guest("print_then_wait")},
               true);
    ASSERT_TRUE(run.Started());
    EXPECT_TRUE(WaitUntil([&] {
        std::error_code error;
        return std::filesystem::file_size(dir + "/up.bin", error) == 14;
    })) << "the guest did not run";
    EXPECT_TRUE(SameMode(run.Mode(), run.Before()));
    ::kill(run.Child(), SIGTERM);
    const int status = run.Status();
    ASSERT_TRUE(WIFEXITED(status)) << status;  // not stopped
    EXPECT_EQ(WEXITSTATUS(status), 143);
    std::filesystem::remove_all(dir);
}

// Where SIGHUP is ignored (nohup's way, or trap '' HUP), a terminal that hangs up under a
// guest waiting for a key is standard input that has ended: the run ends as at a pipe's end
// (exit 0), instead of waiting for a key that can never come.
TEST(CpmRunTerminal, AHungUpTerminalIsTheEndOfStandardInputWhereTheHangupIsIgnored) {
    struct sigaction ignore {}, before{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGHUP, &ignore, &before);  // the run starts with it ignored
    PtyRun run({Guest("keys")});
    ::sigaction(SIGHUP, &before, nullptr);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Taken());
    run.HangUp();
    const int status = run.Status();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Where SIGHUP is taken, a terminal that hangs up under a guest waiting for a key ends the run
// as SIGHUP does (129, one ending line), also where no SIGHUP reaches the run: the shell that
// leads the terminal's session here traps it and lives on, so the kernel sends none to its
// foreground job, which finds only the hang-up.
TEST(CpmRunTerminal, AHungUpTerminalEndsTheRunAsSighupWhereSighupIsTaken) {
    const std::string dir = TempPath("hung_up");
    std::filesystem::create_directories(dir);
    PtyRun run(kBashScript, "trap true HUP; \"$NAVO_CPMRUN\" " + Guest("keys") + " 2>" + dir + "/err; echo $? >" + dir +
                                "/rc.part; mv " + dir + "/rc.part " + dir + "/rc");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Taken());
    run.HangUp();
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir + "/rc"); })) << "the run did not end";
    EXPECT_EQ(FileText(dir + "/rc"), "129\n") << FileText(dir + "/err");
    const std::string err = FileText(dir + "/err");
    std::size_t endings = 0;
    for (std::size_t at = 0; (at = err.find("the run ended", at)) != std::string::npos; ++at) ++endings;
    EXPECT_EQ(endings, 1u) << err;
    EXPECT_NE(err.find("interrupted by signal 1 (Hangup)"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}

// The processor time a process has taken so far, in clock ticks (as /proc shows it).
long CpuTicks(pid_t pid) {
    const std::vector<std::string> fields = StatFields("/proc/" + std::to_string(pid));
    // Fields 14 and 15: the time in user and in system mode.
    return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : 0;
}

// A run that the terminal does not have in its foreground runs to its own end or its signal,
// as a background job does, and leaves the terminal as it is with the key typed meanwhile,
// which the script reads after the run: under timeout (a process group of its own), also
// where a background job's output to the terminal stops it (stty tostop) and the run's
// messages go there as it ends, as a job of the script's background, under nohup (its standard input /dev/null open only for
// writing) and under setsid (the terminal no longer the run's own); the guest counts and never
// looks for a key. And a job of the background whose guest waits for a key runs on, and ends
// on SIGHUP through its end steps.
TEST(CpmRunTerminal, ARunOutsideTheForegroundRunsOnAndLeavesTheKeysToTheShell) {
    const std::string count = WriteProgram("count.com", kCountForever);
    const std::string err = TempPath("err.txt"), upload = TempPath("up.bin");
    const struct {
        const char* Name;
        const char* Run;  // {count}, {waits}: the guests; {err}: standard error's file; {upload}: an upload file
        int Code;
        bool HangUp;  // once its guest has printed and runs on, the job is sent SIGHUP
    } cases[] = {
        {"under timeout", "timeout 3 \"$NAVO_CPMRUN\" {count} 2>{err}", 124, false},
        {"under timeout, its messages to the terminal under stty tostop",
         "stty tostop; timeout 3 \"$NAVO_CPMRUN\" {count}; rc=$?; stty -tostop; (exit $rc)", 124, false},
        {"in the background",
         "set -m; \"$NAVO_CPMRUN\" --max-instructions 100000000 {count} 2>{err} & wait $!", 3, false},
        {"waiting for a key in the background, hung up",
         "set -m; \"$NAVO_CPMRUN\" --upload {upload} --spool 3=file:{upload}.spool {waits} 2>{err} & wait $!", 129,
         true},
        {"under nohup", "nohup \"$NAVO_CPMRUN\" --max-instructions 100000000 {count} >/dev/null 2>{err}", 3,
         false},
        {"under setsid", "setsid -w \"$NAVO_CPMRUN\" --max-instructions 100000000 {count} 2>{err}", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(upload);
        std::string script = c.Run;
        for (const auto& [name, value] : {std::pair<std::string, std::string>{"{count}", count}, {"{err}", err},
                                          {"{upload}", upload}, {"{waits}", Guest("print_then_wait")}})
            script = Replace(script, name, value);
        PtyRun run(kBashScript, script + "; echo \"rc=$?\"; read -r left; echo \"left=[$left]\"");
        ASSERT_TRUE(run.Started());
        run.Type("k\n");
        if (c.HangUp) {
            pid_t job = 0;
            ASSERT_TRUE(WaitUntil([&] {
                std::error_code error;
                return std::filesystem::file_size(upload, error) == 14 &&  // "hello device" CR LF
                       (job = ChildNamed(run.Child(), "navo-cpmrun")) != 0;
            })) << "the guest did not print";
            const long ticks = CpuTicks(job);
            EXPECT_TRUE(WaitUntil([&] { return CpuTicks(job) >= ticks + 2; })) << "the job does not run on";
            ::kill(job, SIGHUP);
        }
        const std::string shown = run.ShownUntil(
            [](const std::string& s) {
                const std::size_t left = s.find("left=[");
                return left != std::string::npos && s.find(']', left) != std::string::npos;
            },
            kPatience);
        EXPECT_NE(shown.find("rc=" + std::to_string(c.Code) + "\r\n"), std::string::npos) << shown << FileText(err);
        EXPECT_NE(shown.find("left=[k]"), std::string::npos) << shown;
        EXPECT_TRUE(SameMode(run.Mode(), run.Before()));
    }
    for (const std::string& file : {count, err, upload, upload + ".spool"}) std::filesystem::remove(file);
}

// A run in the foreground takes keys as they are typed. A job started in the background leaves
// the terminal and its keys to the shell; brought to the foreground (bash's fg, which does
// not continue a job that was not stopped) it takes the terminal, and keys reach the guest as
// typed; stopped, by SIGTSTP or by SIGSTOP that the program never sees, it leaves the
// terminal in its own mode; continued in the background it leaves it alone again; brought
// back once more it takes keys again, until Ctrl-C ends it (130) with the terminal's own mode
// back.
TEST(CpmRunTerminal, AJobTakesTheTerminalWhileItIsInTheForeground) {
    const std::string err = TempPath("err.txt"), started = TempPath("started.bin");
    const std::string keys = "\"$NAVO_CPMRUN\" " + Guest("keys") + " 2>" + err;
    for (const int stop : {SIGTSTP, SIGSTOP}) {
        SCOPED_TRACE(sigabbrev_np(stop));
        std::filesystem::remove(started);
        // The job's upload file is made as its guest starts: its start is over by then.
        PtyRun run(kBashScript, "set -m\n" + keys + "; echo \"first=$?\"\n" + keys + " --upload " + started +
                                    " &\n"
                                    "read -r a; echo \"shell read [$a]\"\n"
                                    "fg >/dev/null; echo \"stopped=$?\"\n"
                                    "bg >/dev/null; echo continued; read -r b; echo \"shell read [$b]\"\n"
                                    "fg >/dev/null; echo \"rc=$?\"");
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.Taken()) << "the run in the foreground did not take the terminal";
        run.Type("x");
        EXPECT_NE(run.ShownUntil("[x]").find("[x]"), std::string::npos);
        run.Type("\x03");
        EXPECT_NE(run.ShownUntil("first=").find("first=130"), std::string::npos) << run.Shown();

        pid_t job = 0;
        ASSERT_TRUE(WaitUntil([&] {
            return std::filesystem::exists(started) && (job = ChildNamed(run.Child(), "navo-cpmrun")) != 0;
        })) << "the job's guest did not start";
        EXPECT_TRUE(SameMode(run.Mode(), run.Before()));
        run.Type("1\n");
        EXPECT_NE(run.ShownUntil("shell read [").find("shell read [1]"), std::string::npos) << run.Shown();

        ASSERT_TRUE(run.Taken()) << "not taken once in the foreground";
        run.Type("a");
        EXPECT_NE(run.ShownUntil("[a]").find("[a]"), std::string::npos);
        ::kill(job, stop);
        // On SIGTSTP the program stops itself with SIGSTOP once it has given the terminal back.
        EXPECT_NE(run.ShownUntil("stopped=").find("stopped=" + std::to_string(128 + SIGSTOP)), std::string::npos)
            << run.Shown();
        EXPECT_TRUE(SameMode(run.Mode(), run.Before()));

        // Continued in the background, where it runs on (its guest looks for keys all the
        // while) and leaves the terminal and the key typed to the shell.
        run.ShownUntil("continued");
        const long ticks = CpuTicks(job);
        EXPECT_TRUE(WaitUntil([&] { return CpuTicks(job) >= ticks + 2; })) << "the job does not run";
        EXPECT_TRUE(SameMode(run.Mode(), run.Before()));
        run.Type("2\n");
        EXPECT_NE(run.ShownUntil("shell read [2").find("shell read [2]"), std::string::npos) << run.Shown();

        ASSERT_TRUE(run.Taken()) << "not taken again";
        run.Type("b");
        EXPECT_NE(run.ShownUntil("[b]").find("[b]"), std::string::npos);
        run.Type("\x03");
        EXPECT_NE(run.ShownUntil("rc=").find("rc=130"), std::string::npos) << run.Shown();
        EXPECT_TRUE(SameMode(run.Mode(), run.Before()));
    }
    std::filesystem::remove(err);
    std::filesystem::remove(started);
}

}  // namespace
}  // namespace navo::testing
