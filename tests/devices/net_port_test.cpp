#include "devices/net_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <memory>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "devices/main_listener.h"
#include "device_fixture.h"
#include "testkit/full_listener.h"

namespace navo::testing {
namespace {

int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The log's entries without their times: "text|detail|more detail".
std::vector<std::string> Events(const std::string& log) {
    std::vector<std::string> events;
    std::size_t at = 0;
    for (std::size_t end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = log.substr(at, end - at);
        if (line.rfind("- ", 0) == 0) events.push_back(line.substr(line.find(" - ", 2) + 3));
        else if (line.rfind("+ ", 0) == 0 && !events.empty()) events.back() += "|" + line.substr(2);
    }
    return events;
}

class NetTest : public DeviceTest {
protected:
    NetTest() {
        host.OnYield = [] { QCoreApplication::processEvents(); };
        dev.DeviceTable[4].RxStub = DefaultRxStub(4);
        dev.DeviceTable[4].TxStub = DefaultTxStub(4);
    }
    NetPortConsole& Port(int device) {
        auto p = std::make_unique<NetPortConsole>(m, dev, device, ports);
        dev.ConsoleTypes[device] = ConsoleNetPort;
        dev.AttachConsole(device, ConsoleNetPort, p.get());
        p->Load();
        owned.push_back(std::move(p));
        return *owned.back();
    }
    // A client port of device 3 connected to a test server; the server's side is `peer`.
    NetPortConsole& Connected() {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        NetPortConsole& p = Port(kDevice);
        p.RemotePort = server.serverPort();
        p.StartNetServer(NetClient);
        EXPECT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
        peer.reset(server.nextPendingConnection());
        EXPECT_EQ(p.State(), NetConnected);
        return p;
    }
    std::string Received(std::size_t count) {
        std::string got;
        PumpUntil([&] {
            got += peer->readAll().toStdString();
            return got.size() >= count;
        });
        QCoreApplication::processEvents();
        got += peer->readAll().toStdString();
        return got;
    }

    NetPortPorts ports;
    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;
    std::vector<std::unique_ptr<NetPortConsole>> owned;
};

TEST_F(NetTest, SendTypesFrameTheGuestsBytes) {
    struct Case {
        int type;
        bool ascii;
        std::string out;
        std::string wire;
        uint64_t sends;
    };
    const std::string k1423(1423, 'x');
    const Case cases[] = {
        {0, false, "ABC", "ABC", 3},
        {1, false, "\x03" "ABC", "\x03" "ABC", 1},
        {1, false, std::string("\0", 1), std::string("\0", 1), 1},
        {2, false, "\x03" "ABC", "ABC", 1},
        {2, false, std::string("\0", 1) + "\x01Z", "Z", 2},  // N = 0 sends nothing, the next message goes on
        {3, false, std::string("\0\x03", 2) + "ABC", std::string("\0\x03", 2) + "ABC", 1},
        {4, false, std::string("\0\x03", 2) + "ABC", "ABC", 1},
        {5, false, "\x07\x02" "AB", "\x07\x02" "AB", 1},
        {6, false, "AB\n", "AB\n", 1},
        {7, false, "AB\nC\n", "ABC", 2},
        {6, false, k1423 + "yz\n", k1423 + "yz\n", 2},
        {0, true, "\xc1", "A", 1},
        {1, true, "\x83" "ABC", "\x03" "ABC", 1},
    };
    NetPortConsole& p = Connected();
    for (const Case& c : cases) {
        p.SetSendType(c.type);
        p.Line.SetASCII(c.ascii);
        const uint64_t before = p.Sends;
        for (uint8_t b : c.out) p.OutPutByte(b);
        EXPECT_EQ(Received(c.wire.size()), c.wire) << "type " << c.type;
        EXPECT_EQ(p.Sends - before, c.sends) << "type " << c.type;
        EXPECT_TRUE(TxPending());
        EXPECT_EQ(p.MessageCount, 0);
    }
}

TEST_F(NetTest, WordLengthsUpToFFFFAndHalfMessagesDoNotOutliveTheConnection) {
    NetPortConsole& p = Connected();
    const auto out = [&p](uint8_t b) { p.OutPutByte(b); };
    p.SetSendType(SendFirstWordLengthNoTx);
    const std::string data(0xFFFF, 'q');
    out(0xFF);
    out(0xFF);
    for (uint8_t b : data) p.OutPutByte(b);
    EXPECT_EQ(Received(data.size()).size(), data.size());
    EXPECT_EQ(p.Sends, 1u);

    p.SetSendType(SendFirstByteLength);
    out(5);
    out('h');  // half a message when the peer goes
    peer->disconnectFromHost();
    ASSERT_TRUE(PumpUntil([&] { return p.State() == NetClosed; }));
    out('x');  // dropped, output stays not ready
    EXPECT_FALSE(TxPending());
    p.StartNetServer(NetClient);
    ASSERT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
    peer.reset(server.nextPendingConnection());
    out(1);
    out('N');
    EXPECT_EQ(Received(2), "\x01N");
}

TEST_F(NetTest, ReceivedBytesCrLfRuleAndParity) {
    NetPortConsole& p = Connected();
    EXPECT_FALSE(RxPending());
    EXPECT_EQ(p.InputByte(), 0);  // nothing yet: the last byte again
    peer->write("AB\r\n");
    ASSERT_TRUE(PumpUntil([&] { return RxPending(); }));
    std::string got;
    while (RxPending()) got.push_back(static_cast<char>(p.InputByte()));
    EXPECT_EQ(got, "AB\r");
    EXPECT_EQ(p.InputByte(), '\r');
    EXPECT_FALSE(RxPending());

    peer->write("A\r\nB");
    ASSERT_TRUE(PumpUntil([&] { return RxPending(); }));
    got.clear();
    while (RxPending()) got.push_back(static_cast<char>(p.InputByte()));
    EXPECT_EQ(got, "A\r\nB");

    p.Line.SetASCII(true);
    p.Line.SetParity(2);
    peer->write("C");
    ASSERT_TRUE(PumpUntil([&] { return RxPending(); }));
    EXPECT_EQ(p.InputByte(), 0xC3);
}

TEST_F(NetTest, InputQueueStopsAtItsCapAndLosesNothing) {
    NetPortConsole& p = Connected();
    const std::size_t total = NetPortConsole::kInBufferLimit + 300000;
    std::string data(total, '\0');
    for (std::size_t i = 0; i < total; ++i) data[i] = static_cast<char>(i * 7);
    peer->write(data.data(), static_cast<qint64>(data.size()));
    PumpUntil([&] { return p.InBuffer.size() >= NetPortConsole::kInBufferLimit; });
    EXPECT_LE(p.InBuffer.size(), NetPortConsole::kInBufferLimit);
    std::size_t read = 0;
    bool same = true;
    PumpUntil([&] {
        while (RxPending()) same = same && p.InputByte() == static_cast<uint8_t>(read++ * 7);
        return read >= total;
    });
    EXPECT_EQ(read, total);
    EXPECT_TRUE(same);
}

// A peer that reads nothing until told, with a small receive buffer: a plain socket, so
// that nothing reads it behind the test's back.
class SlowReader {
public:
    explicit SlowReader(quint16 port, int receiveBuffer = 4096) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Connected = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~SlowReader() { ::close(fd_); }
    SlowReader(const SlowReader&) = delete;
    SlowReader& operator=(const SlowReader&) = delete;
    // Takes whatever has arrived; Ended once the connection has ended behind it.
    void Drain() {
        char buf[65536];
        ssize_t n;
        while ((n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0) Got.append(buf, static_cast<std::size_t>(n));
        Ended = Ended || n == 0 || (errno != EAGAIN && errno != EINTR);
    }
    void Send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    bool Connected = false;
    bool Ended = false;
    std::string Got;

private:
    int fd_ = -1;
};

TEST_F(NetTest, ASendWaitHoldsTheGuestUntilThePeerReads) {
    // The port gets its connection the way the main listener hands it over, with a small
    // send buffer, so that a 64 KiB message cannot leave before the peer reads.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    SlowReader reader(server.serverPort());
    ASSERT_TRUE(reader.Connected);
    ASSERT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* pending = server.nextPendingConnection();
    pending->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);
    NetPortConsole& p = Port(kDevice);
    p.Issue = false;
    p.StartNetServer(NetChild);
    p.AcceptConnection(pending);
    ASSERT_EQ(p.State(), NetConnected);

    // The peer starts reading only after the send has waited through many turns.
    bool reading = false;
    QTimer drain;
    drain.setInterval(5);
    QObject::connect(&drain, &QTimer::timeout, [&] { reader.Drain(); });
    QTimer::singleShot(300, [&] {
        reading = true;
        drain.start();
    });
    p.SetSendType(SendFirstWordLengthNoTx);
    const std::size_t length = 0xFFFF;
    for (uint8_t b : {uint8_t{0xFF}, uint8_t{0xFF}}) p.OutPutByte(b);
    std::string sent;
    for (std::size_t i = 0; i < length; ++i) sent.push_back(static_cast<char>(i * 7 + i / 256));
    for (char c : sent) {
        uint8_t b = static_cast<uint8_t>(c);
        p.OutPutByte(b);
    }

    EXPECT_TRUE(reading);  // the guest's OUT waited for the peer
    EXPECT_EQ(p.State(), NetConnected);
    EXPECT_EQ(p.Log().find("Error"), std::string::npos) << p.Log();
    EXPECT_EQ(p.Sends, 1u);
    EXPECT_TRUE(TxPending());
    ASSERT_TRUE(PumpUntil([&] { return reader.Got.size() >= length; }));
    EXPECT_EQ(reader.Got, sent);
}

// The socket's report of bytes written that comes when no send is out (a stray one, late
// behind a send the connection took at once) completes nothing: the message the guest has
// begun stays whole, and goes out whole once its last byte comes.
TEST_F(NetTest, ALateWriteReportCompletesNothing) {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket far;
    far.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* handed = server.nextPendingConnection();
    NetPortConsole& p = Port(kDevice);
    p.Issue = false;
    p.StartNetServer(NetChild);
    p.AcceptConnection(handed);
    ASSERT_EQ(p.State(), NetConnected);
    p.SetSendType(SendFirstByteLength);
    const auto out = [&p](std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) p.OutPutByte(b);
    };
    out({1, 'A'});  // taken at once: complete with no event of the socket
    ASSERT_EQ(p.Sends, 1u);
    out({3, 'B'});  // half a message
    emit handed->bytesWritten(2);
    EXPECT_EQ(p.Sends, 1u);
    EXPECT_EQ(p.MessageCount, 2);
    EXPECT_EQ(p.OutBuffer, "\x03" "B");
    out({'C', 'D'});
    ASSERT_EQ(p.Sends, 2u);
    std::string got;
    PumpUntil([&] {
        got += far.readAll().toStdString();
        return got.size() >= 6;
    });
    EXPECT_EQ(got, "\x01" "A\x03" "BCD");
}

// "Stop" while the guest's last message still waits in the host for a peer that has not read
// it, and whose latest bytes have come but are not read yet: the port is free at once, and
// the peer, reading after the stop, gets the whole message and then the end of the stream (a
// close with input unread would reset the connection and drop the message's tail).
TEST_F(NetTest, StopHandsTheGuestsLastBytesOnToAPeerThatReadsLater) {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // The least receive buffer the host gives: most of the message waits in the port's host.
    SlowReader reader(server.serverPort(), 1);
    ASSERT_TRUE(reader.Connected);
    ASSERT_TRUE(PumpUntil([&] { return server.hasPendingConnections(); }));
    NetPortConsole& p = Port(kDevice);
    p.Issue = false;
    p.StartNetServer(NetChild);
    p.AcceptConnection(server.nextPendingConnection());
    ASSERT_EQ(p.State(), NetConnected);
    p.SetSendType(SendFirstWordLengthNoTx);
    std::string message;
    for (int i = 0; i < 4000; ++i) message.push_back(static_cast<char>(i * 7 + i / 256));
    for (uint8_t b : {uint8_t{4000 >> 8}, uint8_t{4000 & 0xFF}}) p.OutPutByte(b);
    for (char c : message) {
        uint8_t b = static_cast<uint8_t>(c);
        p.OutPutByte(b);
    }
    ASSERT_EQ(p.Sends, 1u);
    reader.Send("unread");  // no event runs before the stop
    p.StopNetServer(p.ServerMode);
    EXPECT_EQ(p.State(), NetClosed);
    ASSERT_TRUE(PumpUntil([&] {
        reader.Drain();
        return reader.Ended;
    }));
    EXPECT_EQ(reader.Got.size(), message.size());
    EXPECT_TRUE(reader.Got == message);
    EXPECT_TRUE(PumpUntil([&] { return !ports.Closes.Lingering(); }));
    EXPECT_EQ(p.Log().find("lost"), std::string::npos) << p.Log();
}

TEST_F(NetTest, ACloseBehindMoreDataThanTheQueueTakesIsNoticed) {
    const std::size_t total = NetPortConsole::kInBufferLimit + 3 * 1024 * 1024;
    std::string data(total, '\0');
    for (std::size_t i = 0; i < total; ++i) data[i] = static_cast<char>(i * 13 + i / 4096);
    auto flood = [&](QTcpSocket& peer) {
        peer.write(data.data(), static_cast<qint64>(data.size()));
        peer.disconnectFromHost();  // once everything is out
    };

    // Standalone, the guest reading nothing: the port listens again.
    NetPortConsole& p = Port(kDevice);
    p.Issue = false;
    p.ListenPort = FreePort();
    p.StartNetServer(NetStandalone);
    QTcpSocket a;
    a.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(p.ListenPort));
    ASSERT_TRUE(PumpUntil([&] { return p.State() == NetConnected; }));
    flood(a);
    ASSERT_TRUE(PumpUntil([&] { return p.State() == NetListening; })) << p.Log();
    EXPECT_NE(p.Log().find("Connection Closed"), std::string::npos);
    QTcpSocket b;
    b.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(p.ListenPort));
    EXPECT_TRUE(PumpUntil([&] { return p.State() == NetConnected; }));

    // Client: the close is noticed and every byte sent before it stays for the guest.
    NetPortConsole& c = Connected();
    flood(*peer);
    ASSERT_TRUE(PumpUntil([&] { return c.State() == NetClosed; })) << c.Log();
    EXPECT_NE(c.Log().find("Connection Closed"), std::string::npos);
    std::string got;
    while (RxPending()) got.push_back(static_cast<char>(c.InputByte()));
    EXPECT_EQ(got.size(), total);
    EXPECT_TRUE(got == data);
}

TEST_F(NetTest, AnEndBehindMoreThanThePortHoldsIsStillSeen) {
    // More than InBuffer and the socket hold together: the socket stops reading, and the
    // close or reset waits unread behind the data in the host.
    const std::size_t total = NetPortConsole::kInBufferLimit + NetPortConsole::kSocketReadLimit + 512 * 1024;
    const std::string data(total, 'f');
    NetPortConsole& p = Port(kDevice);
    p.Issue = false;
    p.ListenPort = FreePort();
    for (bool reset : {false, true}) {
        p.StartNetServer(NetStandalone);
        QTcpSocket a;
        a.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(p.ListenPort));
        ASSERT_TRUE(PumpUntil([&] { return p.State() == NetConnected; }));
        a.write(data.data(), static_cast<qint64>(data.size()));
        ASSERT_TRUE(PumpUntil([&] { return a.bytesToWrite() == 0; }));
        PumpUntil([] { return false; }, 100);  // the port takes what it can
        ASSERT_EQ(p.State(), NetConnected);
        if (reset) {
            const linger now{1, 0};
            setsockopt(static_cast<int>(a.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
            a.abort();
        } else {
            a.disconnectFromHost();
        }
        EXPECT_TRUE(PumpUntil([&] { return p.State() == NetListening; })) << (reset ? "reset" : "close");
        p.StopNetServer(NetStandalone);
    }
}

TEST_F(NetTest, TheLogFollowsAClientThroughItsStatesAndNamesAnAcceptedPeer) {
    NetPortConsole& c = Connected();
    const std::string to = "127.0.0.1:" + std::to_string(server.serverPort()) + "|Client";
    EXPECT_EQ(Events(c.Log()), (std::vector<std::string>{"Server is stopped|Client", "Resolving Host|" + to,
                                                         "Resolved|127.0.0.1=" + to, "Connecting|" + to,
                                                         "Connected|To - " + to}));

    NetPortConsole& p = Port(5);
    p.ListenPort = FreePort();
    p.StartNetServer(NetStandalone);
    QTcpSocket a;
    a.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(p.ListenPort));
    ASSERT_TRUE(PumpUntil([&] { return p.State() == NetConnected; }));
    const std::string from = "Connected |From= 127.0.0.1 (127.0.0.1)|To= 127.0.0.1 (";
    EXPECT_EQ(Events(p.Log()).back().rfind(from, 0), 0u) << p.Log();
}

TEST_F(NetTest, AClientWhoseServerNeverAnswersTimesOutAndStillConnectsLater) {
    FullListener silent;
    ASSERT_TRUE(silent.Ready);
    NetPortConsole& c = Port(kDevice);
    c.RemotePort = silent.Port;
    c.TimeOut = 1.0 / 86400.0;
    c.StartNetServer(NetClient);
    EXPECT_EQ(c.State(), NetConnecting);
    const std::vector<std::string> events = Events(c.Log());
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "Connecting|127.0.0.1:" + std::to_string(silent.Port) + "|Client");
    EXPECT_EQ(events.back(), "Connect Timeout|Local Timeout=1 seconds");
    EXPECT_TRUE(c.Caption().ends_with("Connect Timeout"));

    // The attempt goes on: once the server has room, the host's next try gets in.
    silent.Free();
    ASSERT_TRUE(PumpUntil([&] { return c.State() == NetConnected; }));
    EXPECT_EQ(Events(c.Log()).back().rfind("Connected|To - ", 0), 0u);
}

// A connect whose wait the program's close ends logs that, not a timeout that never came.
TEST_F(NetTest, AConnectEndedByTheProgramsCloseIsNoTimeout) {
    FullListener silent;
    ASSERT_TRUE(silent.Ready);
    NetPortConsole& c = Port(kDevice);
    c.RemotePort = silent.Port;
    m.Run.QuitRequested = true;
    c.StartNetServer(NetClient);
    m.Run.QuitRequested = false;
    EXPECT_EQ(Events(c.Log()).back(), "Connect Interrupted|Program Closing");
}

TEST_F(NetTest, AListenerThatCannotAcceptLogsItAndStopsListening) {
    NetPortConsole& p = Port(kDevice);
    p.ListenPort = FreePort();
    p.StartNetServer(NetStandalone);
    QTcpSocket a;
    a.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(p.ListenPort));
    ASSERT_TRUE(a.waitForConnected(2000));  // done by the host, before anyone accepts
    // No descriptor left for the accepted connection.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const int lowest = dup(0);
    ::close(lowest);
    const rlimit none{static_cast<rlim_t>(lowest), files.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    const bool logged = PumpUntil([&] { return p.Log().find("Error Connecting") != std::string::npos; });
    setrlimit(RLIMIT_NOFILE, &files);
    ASSERT_TRUE(logged) << p.Log();
    EXPECT_EQ(Events(p.Log()).back().rfind("Error Connecting |Error # = ", 0), 0u);
    EXPECT_EQ(p.State(), NetClosed);
}

TEST_F(NetTest, StandaloneServesOneConnectionAtATimeWithTheBanner) {
    NetPortConsole& p = Port(kDevice);
    p.ListenPort = FreePort();
    p.StartNetServer(NetStandalone);
    EXPECT_EQ(p.State(), NetListening);
    EXPECT_NE(p.Log().find("Started Server"), std::string::npos);

    QTcpSocket a;
    a.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(p.ListenPort));
    ASSERT_TRUE(PumpUntil([&] { return p.State() == NetConnected; }));
    const std::string banner = "Welcome to Navo Telnet as Console Device 3\r\n";
    std::string got;
    ASSERT_TRUE(PumpUntil([&] {
        got += a.readAll().toStdString();
        return got.size() >= banner.size();
    }));
    EXPECT_EQ(got, banner);
    EXPECT_NE(p.Caption().find("Connected"), std::string::npos);

    QTcpSocket b;  // nobody listens while the first one is served
    b.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(p.ListenPort));
    EXPECT_TRUE(PumpUntil([&] { return b.state() == QAbstractSocket::UnconnectedState; }));

    a.disconnectFromHost();
    ASSERT_TRUE(PumpUntil([&] { return p.State() == NetListening; }));
    EXPECT_NE(p.Log().find("Connection Closed"), std::string::npos);
}

TEST_F(NetTest, MainListenerHandsToFreeChildrenAndRefusesTheRest) {
    ports.MainListenPort = FreePort();
    NetPortConsole& three = Port(3);
    NetPortConsole& four = Port(4);
    NetPortConsole& five = Port(5);  // a client: never handed anything
    three.StartNetServer(NetChild);
    four.StartNetServer(NetChild);
    std::vector<std::string> statuses;
    MainListener main(dev, ports, [&](const std::string& s) { statuses.push_back(s); });
    main.StartMainServer();
    ASSERT_TRUE(main.Listening());
    EXPECT_EQ(statuses.back(), "Main Started Server - Port =" + std::to_string(ports.MainListenPort));

    auto call = [&] {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(ports.MainListenPort));
        return s;
    };
    auto first = call();
    ASSERT_TRUE(PumpUntil([&] { return three.State() == NetConnected; }));
    auto second = call();
    ASSERT_TRUE(PumpUntil([&] { return four.State() == NetConnected; }));
    auto third = call();
    std::string refusal;
    ASSERT_TRUE(PumpUntil([&] {
        refusal += third->readAll().toStdString();
        return third->state() == QAbstractSocket::UnconnectedState && refusal.size() >= 24;
    }));
    EXPECT_EQ(refusal, "No NET devices availible");
    EXPECT_EQ(five.State(), NetClosed);
    EXPECT_EQ(main.Refusals(), 1);

    // "Stop" on a child closes its connection and keeps it a child for the next request.
    three.StopNetServer(three.ServerMode);
    EXPECT_EQ(three.ServerMode, NetChild);
    auto fourth = call();
    ASSERT_TRUE(PumpUntil([&] { return three.State() == NetConnected; }));

    QTcpServer blocker;  // a port another program holds
    blocker.listen(QHostAddress::LocalHost, 0);
    main.StopMainServer();
    ports.MainListenPort = blocker.serverPort();
    main.StartMainServer();
    EXPECT_FALSE(main.Listening());
    EXPECT_EQ(statuses.back().rfind("Port=" + std::to_string(ports.MainListenPort) + " - Error # = ", 0), 0u);
}

TEST_F(NetTest, LoadLogAndStopTexts) {
    NetPortConsole& p = Port(kDevice);
    EXPECT_EQ(p.ServerMode, NetClient);
    EXPECT_NE(p.Log().find(" - Server is stopped\r\n+ Client\r\n"), std::string::npos);
    EXPECT_EQ(p.Caption(), " DEV3 - NET Server is stopped");
    EXPECT_TRUE(TxPending());
    const std::string before = p.Log();
    p.StopNetServer(NetClient);  // idle client: nothing logged
    EXPECT_EQ(p.Log(), before);
    p.StopNetServer(NetStandalone);
    EXPECT_EQ(p.Log().size() > before.size(), true);

    // Trimming: at 16001 characters the 1000 after the first go.
    while (p.Log().size() < 16001) p.LogNetEvent(std::string(100, 'x'), "");
    const std::string full = p.Log();
    p.LogNetEvent("T", "");
    EXPECT_EQ(p.Log().substr(0, 1), full.substr(0, 1));
    EXPECT_EQ(p.Log().substr(1, 50), full.substr(1001, 50));
}

}  // namespace
}  // namespace navo::testing
