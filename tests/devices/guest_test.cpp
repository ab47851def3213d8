// Guests on the native map using the devices through navo-cpmrun: a network echo served
// as a Standalone port and through the main listener, a printed page saved as RTF and
// read back with unrtf, three bytes spooled onto the end of a file, and device numbers
// named by two device options refused; a guest under the real-hardware map reaching
// the machine's cassette tape; the bytes a serial port sends before the run ends, the
// bytes a network port's end hands on to a peer that floods the guest, and output devices
// that fail ending the run.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "device_fixture.h"
#include "devices/net_port.h"
#include "devices/socket_end.h"
#include "testkit/small_buffer_listener.h"

namespace navo::testing {
namespace {

int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString Guest(const char* name) { return QString::fromLatin1(NAVO_GUESTS) + "/" + name + ".com"; }

// Reads from the socket until `count` bytes came (or the test's patience ran out).
std::string ReadSome(QTcpSocket& s, std::size_t count) {
    std::string got;
    QElapsedTimer t;
    t.start();
    while (got.size() < count && t.elapsed() < kPatienceMs) {
        if (s.bytesAvailable() == 0) s.waitForReadyRead(50);
        got += s.readAll().toStdString();
    }
    return got;
}

// Connects once the run listens on the port.
bool Connect(QTcpSocket& s, int port) {
    return WaitUntil([&] {
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (s.waitForConnected(200)) return true;
        s.abort();
        return false;
    });
}

TEST(DeviceGuests, EchoThroughAStandalonePort) {
    const int port = FreePort();
    QProcess run;
    run.start(NAVO_CPMRUN, {"--net", "3=standalone", "--setting", QStringLiteral("NET3/ListenPort=%1").arg(port),
                            "--max-instructions", "2000000000", Guest("net_echo")});
    ASSERT_TRUE(run.waitForStarted(kPatienceMs));
    QTcpSocket peer;
    ASSERT_TRUE(Connect(peer, port));
    EXPECT_EQ(ReadSome(peer, 44), "Welcome to Navo Telnet as Console Device 3\r\n");
    peer.write("Hi there.");
    EXPECT_EQ(ReadSome(peer, 9), "Hi there.");
    ASSERT_TRUE(run.waitForFinished(kPatienceMs));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const std::string log = run.readAllStandardError().toStdString();
    EXPECT_NE(log.find("device 3: "), std::string::npos) << log;
    EXPECT_NE(log.find("Started Server"), std::string::npos) << log;
}

TEST(DeviceGuests, MainListenerHandsTheCallerToTheChild) {
    const int port = FreePort();
    QProcess run;
    run.start(NAVO_CPMRUN, {"--net", "3=child", "--main-listen", QString::number(port), "--max-instructions",
                            "2000000000", Guest("net_echo")});
    ASSERT_TRUE(run.waitForStarted(kPatienceMs));
    QTcpSocket first, second;
    ASSERT_TRUE(Connect(first, port));
    EXPECT_EQ(ReadSome(first, 44), "Welcome to Navo Telnet as Console Device 3\r\n");
    ASSERT_TRUE(Connect(second, port));
    EXPECT_EQ(ReadSome(second, 24), "No NET devices availible");
    EXPECT_TRUE(second.state() == QAbstractSocket::UnconnectedState || second.waitForDisconnected(kPatienceMs));
    first.write("ok.");
    EXPECT_EQ(ReadSome(first, 3), "ok.");
    ASSERT_TRUE(run.waitForFinished(kPatienceMs));
    EXPECT_EQ(run.exitCode(), 0);
    const std::string err = run.readAllStandardError().toStdString();
    EXPECT_NE(err.find("main listener: Main Started Server - Port ="), std::string::npos) << err;
    // The child, named before --main-listen, says it waits on the listener's port all the same.
    EXPECT_NE(err.find("device 3: + Waiting for Main at " + std::to_string(port) + "\n"), std::string::npos) << err;
}

TEST(DeviceGuests, PrintedPageAsRtf) {
    const std::string rtf = ScratchDir() + "/page.rtf";
    QProcess run;
    run.start(NAVO_CPMRUN, {"--printer", QString::fromStdString("4=" + rtf), Guest("print_page")});
    ASSERT_TRUE(run.waitForFinished(kPatienceMs));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QProcess unrtf;
    unrtf.start("unrtf", {"--html", QString::fromStdString(rtf)});
    ASSERT_TRUE(unrtf.waitForFinished(kPatienceMs));
    const std::string html = QString::fromUtf8(unrtf.readAllStandardOutput()).toLower().toStdString();
    EXPECT_NE(html.find("plain line"), std::string::npos) << html;
    EXPECT_NE(html.find("<b><font color=\"#000000\">bold</font></b>"), std::string::npos) << html;
    EXPECT_NE(html.find("<font color=\"#8f0000\">red"), std::string::npos) << html;
}

TEST(DeviceGuests, SpoolAppendsToAFile) {
    const std::string path = ScratchDir() + "/spool.prn";
    WriteAll(path, "0123456789");
    QProcess run;
    run.start(NAVO_CPMRUN, {"--spool", QString::fromStdString("5=file:" + path + ",append"), Guest("spool_three")});
    ASSERT_TRUE(run.waitForFinished(kPatienceMs));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(FileText(path), "0123456789xyz");
    run.start(NAVO_CPMRUN, {"--spool", QString::fromStdString("5=file:" + path), Guest("spool_three")});
    ASSERT_TRUE(run.waitForFinished(kPatienceMs));
    EXPECT_EQ(FileText(path), "xyz");
}

// The tape's ports answer as in navo, with the tape's settings read on first use: the
// status from the I/O properties (StatusValue 4 sets bit 2 of the default 81h), end of
// file (1Ah) with no tape running, and a rewind without a tape reports the file error.
// Maps without the cassette answer the unused-port value.
TEST(DeviceGuests, TheRealHardwareMapReachesTheTape) {
    const struct {
        const char* Map;
        const char* Output;
        bool RewindError;
    } cases[] = {
        {"2", "85 1A 1A ", true},
        {"6", "85 1A 1A ", true},
        {"5", "FF FF FF ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Map);
        QProcess run;
        run.start(NAVO_CPMRUN, {"--io-map", c.Map, "--setting", "Cassette/StatusValue=4", Guest("tape_ports")});
        ASSERT_TRUE(run.waitForFinished(kPatienceMs));
        const std::string err = run.readAllStandardError().toStdString();
        ASSERT_EQ(run.exitCode(), 0) << err;
        EXPECT_EQ(run.readAllStandardOutput().toStdString().substr(0, 9), c.Output);
        EXPECT_EQ(err.find("While attempting to Rewind Cassette Tape File") != std::string::npos, c.RewindError) << err;
    }
}

// The far end of a pty pair, read as the peer of a serial port.
class PtyPeer {
public:
    explicit PtyPeer(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK)) {}
    ~PtyPeer() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Open() const { return fd_ >= 0; }
    // Everything that arrives until `count` bytes in all have come, or none came within the
    // test's patience.
    const std::string& ReadUntil(std::size_t count) {
        char buffer[4096];
        pollfd p{fd_, POLLIN, 0};
        while (Got.size() < count && ::poll(&p, 1, kPatienceMs) > 0) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            Got.append(buffer, static_cast<std::size_t>(n));
        }
        return Got;
    }
    std::string Got;

private:
    int fd_;
};

// What a guest writes to a serial port reaches the peer, also when the run ends right after
// its last byte (the port closes then): one byte, then 4096 more, then 65535 written without
// waiting for output ready, more than the pty pair holds, to a peer that reads slowly: the
// close waits for it again and again.
TEST(DeviceGuests, SerialBytesLeaveBeforeTheRunEnds) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SlowPeer peer(pty.B);
    ASSERT_TRUE(peer.Open());
    std::string block, burst;
    for (int i = 0; i < 4096; ++i) block.push_back(static_cast<char>(i));
    for (int i = 0; i < 65535; ++i) burst.push_back(static_cast<char>(i));
    const struct {
        const char* Guest;
        std::string Received;  // by the peer in all
    } cases[] = {{"dev3_one", "X"}, {"dev3_block", "X" + block}, {"dev3_burst", "X" + block + burst}};
    for (const auto& c : cases) {
        QProcess run;
        run.start(NAVO_CPMRUN, {"--serial", QString::fromStdString("3=" + pty.A), Guest(c.Guest)});
        ASSERT_TRUE(run.waitForFinished(kPatienceMs)) << c.Guest;
        EXPECT_EQ(run.exitCode(), 0) << c.Guest << "\n" << run.readAllStandardError().toStdString();
        const std::string got = peer.Received(c.Received.size());
        EXPECT_EQ(got.size(), c.Received.size()) << c.Guest;
        EXPECT_TRUE(got == c.Received) << c.Guest;
    }
}

// The bytes dev3_polled sends, each once output is ready: 0 to 250 over and over.
std::string PolledBytes() {
    std::string bytes;
    for (int i = 0; i < 262144; ++i) bytes.push_back(static_cast<char>(i % 251));
    return bytes;
}

// A guest that waits for output ready before each byte sends a few hundred kilobytes through a
// serial port whose peer reads at full speed: each byte the host takes leaves the port ready
// for the next at once, and every byte arrives, once and in order.
TEST(DeviceGuests, APolledSerialSendArrivesWholeAndInOrder) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SlowPeer peer(pty.B, 4096, 0);
    ASSERT_TRUE(peer.Open());
    const std::string sent = PolledBytes();
    QProcess run;
    run.start(NAVO_CPMRUN, {"--serial", QString::fromStdString("3=" + pty.A), Guest("dev3_polled")});
    ASSERT_TRUE(run.waitForFinished(kPatienceMs)) << "still running";
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const std::string got = peer.Received(sent.size());
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent) << "the peer's bytes differ from the guest's";
}

// The same guest through a network port, one byte a send, to a peer that reads at full speed:
// a byte the connection takes at once completes its send at once; every byte arrives, once and
// in order.
TEST(DeviceGuests, ANetworkSendArrivesWholeAndInOrder) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    const std::string sent = PolledBytes();
    QProcess run;
    run.start(NAVO_CPMRUN,
              {"--net", QStringLiteral("3=client:127.0.0.1:%1").arg(listener.serverPort()), Guest("dev3_polled")});
    ASSERT_TRUE(run.waitForStarted(kPatienceMs));
    ASSERT_TRUE(listener.waitForNewConnection(kPatienceMs)) << run.readAllStandardError().toStdString();
    QTcpSocket* peer = listener.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
    const std::string got = ReadSome(*peer, sent.size());
    ASSERT_TRUE(run.waitForFinished(kPatienceMs)) << "still running";
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent) << "the peer's bytes differ from the guest's";
}

// A peer on the loopback for a client port: it accepts the port's call with the least
// receive buffer the host gives, so that most of what the guest sends waits in the sender's
// host; floods the connection from a thread of its own with `flood` bytes, a burst at a time
// once the run's host has taken the one before (so that none waits in this peer's host or is
// sent again, however loaded the machine); once asked, goes on sending a little at a time;
// and reads nothing until the test asks, once the run has ended.
class FloodingPeer {
public:
    explicit FloodingPeer(std::size_t flood) : flood_(flood) {
        const SmallBufferListener listener = ListenWithSmallBuffer();
        listener_ = listener.Fd;
        port_ = listener.Port;
    }
    ~FloodingPeer() {
        Stop();
        for (const int fd : {peer_, listener_})
            if (fd >= 0) ::close(fd);
    }
    FloodingPeer(const FloodingPeer&) = delete;
    FloodingPeer& operator=(const FloodingPeer&) = delete;
    int Port() const { return port_; }
    // Takes the port's call and starts the flood.
    bool Accept() {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, kPatienceMs) != 1) return false;
        peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer_ < 0) return false;
        sender_ = std::thread([this] { Send(); });
        return true;
    }
    // True once every byte of the flood is in the run's host (taken by the port or waiting
    // unread there).
    bool Delivered() { return WaitUntil([&] { return flooded_.load(); }); }
    // From now on the peer sends 4 KiB every 10 ms.
    void KeepSending() { going_ = true; }
    // Once the run has ended: what reached this peer, read until the connection ends.
    std::string ReadToEnd() {
        Stop();
        std::string got;
        char buffer[1 << 16];
        pollfd p{peer_, POLLIN, 0};
        while (::poll(&p, 1, kPatienceMs) == 1) {
            const ssize_t n = ::recv(peer_, buffer, sizeof buffer, 0);
            if (n <= 0) break;  // the end of the stream, or a reset behind the bytes that came
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    static constexpr std::size_t kBurst = 32 << 10;

    // Sends `size` bytes whole, waiting for room as needed; false once the connection has gone.
    bool SendWhole(const char* data, std::size_t size) {
        for (std::size_t sent = 0; sent < size && !stop_;) {
            pollfd p{peer_, POLLOUT, 0};
            if (::poll(&p, 1, 20) != 1) continue;
            const ssize_t n = ::send(peer_, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else if (errno != EAGAIN && errno != EINTR) return false;
        }
        return !stop_;
    }
    void Send() {
        const std::string chunk(kBurst, 'y');
        for (std::size_t sent = 0; sent < flood_; sent += kBurst) {
            if (!SendWhole(chunk.data(), std::min(kBurst, flood_ - sent))) return;
            // The run's host acknowledges the burst as soon as it has it.
            while (HostUnsent(peer_, false) > 0)
                if (stop_) return;
                else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        flooded_ = true;
        while (!stop_) {
            if (going_ && !SendWhole(chunk.data(), 4096)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void Stop() {
        stop_ = true;
        if (sender_.joinable()) sender_.join();
    }

    std::size_t flood_;
    int listener_ = -1, peer_ = -1, port_ = 0;
    std::atomic<bool> stop_ = false, flooded_ = false, going_ = false;
    std::thread sender_;
};

// The number N of the port's "N bytes lost" report in a run's standard error; 0 without one.
long BytesLost(const std::string& err) {
    const std::string tail = " bytes lost: not sent before the connection closed";
    const std::size_t at = err.find(tail);
    if (at == std::string::npos) return 0;
    const std::size_t from = err.rfind("+ ", at);
    return from == std::string::npos ? -1 : std::stol(err.substr(from + 2, at - from - 2));
}

// The end of a run loses nothing the guest sent to a peer that has flooded the guest with
// more than the port reads ahead, and takes the guest's bytes only after the run: the host
// would answer a close with that input unread with a reset, and drop the bytes it still held
// to send. A peer that never takes them and keeps sending gets what its host took, and the
// run names the rest as lost and ends with 74. The guest sends once its key comes, after the
// whole flood has reached the run's host (the port has stopped reading, and what it does not
// read waits in the host).
TEST(DeviceGuests, TheEndOfARunLosesNothingToAPeerThatFloodsTheGuest) {
    const std::size_t flood = NetPortConsole::kInBufferLimit + NetPortConsole::kSocketReadLimit + (32 << 10);
    std::string block;
    for (int i = 0; i < 4096; ++i) block.push_back(static_cast<char>(i));
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "a peer that keeps sending" : "a flood that ends");
        FloodingPeer peer(flood);
        ASSERT_NE(peer.Port(), 0);
        QProcess run;
        run.start(NAVO_CPMRUN,
                  {"--net", QStringLiteral("3=client:127.0.0.1:%1").arg(peer.Port()), Guest("dev3_key_block")});
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(peer.Delivered());
        if (endless) peer.KeepSending();
        run.write("k");
        ASSERT_TRUE(run.waitForFinished(kPatienceMs)) << "still running";
        const std::string err = run.readAllStandardError().toStdString();
        const std::string got = peer.ReadToEnd();
        EXPECT_TRUE(block.starts_with(got)) << "the peer's bytes differ from the guest's";
        if (!endless) {
            EXPECT_EQ(run.exitCode(), 0) << err;
            EXPECT_EQ(got.size(), block.size());
            EXPECT_EQ(BytesLost(err), 0) << err;
        } else {
            EXPECT_EQ(run.exitCode(), 74) << err;
            EXPECT_GT(BytesLost(err), 0) << err;
            EXPECT_EQ(got.size() + static_cast<std::size_t>(BytesLost(err)), block.size()) << err;
        }
    }
}

// A guest that reads the console's status while it waits for the serial port (so a key
// stops it) sends its 4096 bytes whole with standard input at its end: the end of input
// ends the run only while the guest waits on the console alone.
TEST(DeviceGuests, ASerialTransferThatReadsTheConsoleRunsToItsEnd) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SlowPeer peer(pty.B, 4096, 0);
    ASSERT_TRUE(peer.Open());
    std::string block;
    for (int i = 0; i < 4096; ++i) block.push_back(static_cast<char>(i));
    QProcess run;
    run.start(NAVO_CPMRUN, {"--serial", QString::fromStdString("3=" + pty.A), Guest("dev3_block")});
    ASSERT_TRUE(run.waitForStarted(kPatienceMs));
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(kPatienceMs)) << "still running";
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const std::string got = peer.Received(block.size());
    EXPECT_EQ(got.size(), block.size());
    EXPECT_TRUE(got == block);
}

// --serial names the port whatever a --setting of its path says, before it or after it.
TEST(DeviceGuests, TheSerialOptionWinsOverTheSetting) {
    const std::string dir = ScratchDir();
    PtyPair pty(dir);
    ASSERT_TRUE(pty.Ready());
    SlowPeer peer(pty.B, 4096, 0);
    ASSERT_TRUE(peer.Open());
    const QStringList serial = {"--serial", QString::fromStdString("3=" + pty.A)};
    const QStringList setting = {"--setting", QString::fromStdString("Serial3/PortName=" + dir + "/none")};
    const QStringList orders[] = {setting + serial, serial + setting};
    for (std::size_t i = 0; i < std::size(orders); ++i) {
        QProcess run;
        run.start(NAVO_CPMRUN, orders[i] + QStringList{Guest("dev3_one")});
        ASSERT_TRUE(run.waitForFinished(kPatienceMs)) << orders[i].join(' ').toStdString();
        EXPECT_EQ(run.exitCode(), 0) << orders[i].join(' ').toStdString() << "\n"
                                     << run.readAllStandardError().toStdString();
        EXPECT_EQ(peer.Received(i + 1), std::string(i + 1, 'X')) << orders[i].join(' ').toStdString();
    }
}

// An output device that can take no more ends the run at once with 74 and says why; the
// guest would otherwise wait for it for ever: a spool file on a full disk, a serial port
// whose peer went away.
TEST(DeviceGuests, AFailedOutputDeviceEndsTheRun) {
    QProcess spool;
    spool.start(NAVO_CPMRUN, {"--spool", "3=file:/dev/full", Guest("dev3_stream")});
    ASSERT_TRUE(spool.waitForFinished(kPatienceMs)) << "still running";
    std::string err = spool.readAllStandardError().toStdString();
    EXPECT_EQ(spool.exitCode(), 74) << err;
    EXPECT_NE(err.find("[Output to PRN Error] "), std::string::npos) << err;
    EXPECT_NE(err.find("navo-cpmrun: the spooler of device 3 can take no more output: the run ended"),
              std::string::npos)
        << err;

    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    PtyPeer peer(pty.B);
    ASSERT_TRUE(peer.Open());
    QProcess serial;
    serial.start(NAVO_CPMRUN, {"--serial", QString::fromStdString("3=" + pty.A), Guest("dev3_stream")});
    ASSERT_TRUE(serial.waitForStarted(kPatienceMs));
    EXPECT_GE(peer.ReadUntil(100).size(), 100u);  // the guest writes
    pty.socat.terminate();                        // the peer goes away
    ASSERT_TRUE(serial.waitForFinished(kPatienceMs)) << "still running";
    err = serial.readAllStandardError().toStdString();
    EXPECT_EQ(serial.exitCode(), 74) << err;
    EXPECT_NE(err.find("device 3: + Event Error - Port Gone"), std::string::npos) << err;
    EXPECT_EQ(err.find("User Choice"), std::string::npos) << err;
    EXPECT_NE(err.find("[Port Error] The port was closed: it has gone away - COM4 - " + pty.A), std::string::npos)
        << err;
    EXPECT_NE(err.find("navo-cpmrun: the serial port of device 3 can take no more output: the run ended"),
              std::string::npos)
        << err;
}

// A device number named by two device options is refused before anything is made: no port
// listens or calls the peer, no file is written. (The second option used to replace the
// first one's port while its start step still held it: a crash.)
TEST(DeviceGuests, ADeviceNumberTakesOneDeviceOption) {
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    const QString client = QStringLiteral("3=client:127.0.0.1:%1").arg(peer.serverPort());
    const QString dir = QString::fromStdString(ScratchDir());
    const QString p1 = dir + "/p1.txt", p2 = dir + "/p2.txt", s1 = dir + "/s1.prn", s2 = dir + "/s2.prn";
    const struct {
        QStringList Args;
        const char* Message;
    } cases[] = {
        {{"--setting", QStringLiteral("NET3/ListenPort=%1").arg(FreePort()), "--net", "3=standalone", "--net",
          "3=child"},
         "--net: device 3 is already given to --net"},
        {{"--net", client, "--net", client}, "--net: device 3 is already given to --net"},
        {{"--main-listen", QString::number(FreePort()), "--net", "3=child", "--net", "4=child", "--net", "3=child"},
         "--net: device 3 is already given to --net"},
        {{"--printer", "3=" + p1, "--printer", "3=" + p2}, "--printer: device 3 is already given to --printer"},
        {{"--spool", "3=file:" + s1, "--spool", "3=file:" + s2}, "--spool: device 3 is already given to --spool"},
        {{"--crt", "3", "--printer", "3=" + p1}, "--printer: device 3 is already given to --crt"},
        {{"--net", client, "--tty", "3"}, "--tty: device 3 is already given to --net"},
        {{"--tty", "3", "--crt", "3"}, "--crt: device 3 is already given to --tty"},
        {{"--console-device", "3", "--spool", "3=file:" + s1},
         "--spool: device 3 is already given to --console-device"},
        {{"--serial", "3=/dev/null", "--console-device", "3"},
         "--console-device: device 3 is already given to --serial"},
        {{"--console-device", "3", "--console-device", "4"}, "--console-device: given twice"},
        {{"--main-listen", QString::number(FreePort()), "--main-listen", QString::number(FreePort())},
         "--main-listen: given twice"},
    };
    for (const auto& c : cases) {
        const std::string what = c.Args.join(' ').toStdString();
        QProcess run;
        run.start(NAVO_CPMRUN, c.Args + QStringList{"--max-instructions", "300000", Guest("net_echo")});
        ASSERT_TRUE(run.waitForFinished(kPatienceMs)) << what;
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(run.exitCode(), 64) << what;
        const std::string err = run.readAllStandardError().toStdString();
        EXPECT_EQ(err.rfind(std::string("navo-cpmrun: ") + c.Message, 0), 0u) << what << "\n" << err;
    }
    EXPECT_FALSE(peer.waitForNewConnection(200));
    for (const QString& file : {p1, p2, s1, s2}) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();

    // --crt N given again selects the same console: the run goes on, until the guest waits
    // for a key on that console, which nobody can type into without --window.
    QProcess run;
    run.start(NAVO_CPMRUN, {"--crt", "3", "--crt", "3", "--max-instructions", "100000", Guest("net_echo")});
    ASSERT_TRUE(run.waitForFinished(kPatienceMs));
    const std::string err = run.readAllStandardError().toStdString();
    EXPECT_EQ(run.exitCode(), 0) << err;
    EXPECT_NE(err.find("the guest waits for a byte on device 3, which nothing can send"), std::string::npos) << err;
}

}  // namespace
}  // namespace navo::testing
