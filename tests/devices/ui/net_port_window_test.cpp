// The network port window over its model: the log and the caption following the port's
// events, the Server and Client menus starting and stopping the port, the Settings items
// (send type, "CRLF=CR", "Issue") reaching the framing and coming back after a reload,
// the prompts, and "Reset Net I/O" dropping a half-built message.

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

#include "device_windows_fixture.h"
#include "devices/ui/devices_menu.h"

namespace navo::testing {
namespace {

int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class NetPortWindowTest : public DeviceWindowsTest {
protected:
    NetPortWindow& Open() {
        SetUpDevice(ConsoleNetPort);
        return FindWindow<NetPortWindow>("formNetPort");
    }
    NetPortConsole& Model() { return *static_cast<NetPortConsole*>(windows.ConsoleWindow(ConsoleNetPort, kDevice)); }
    static QString Log(NetPortWindow& w) { return Child<QPlainTextEdit>(w, "rtfLog")->toPlainText(); }
    // Waits for the window to show the caption.
    static bool ShowsCaption(NetPortWindow& w, const char* caption) {
        return PumpUntil([&] { return w.windowTitle() == QLatin1String(caption); });
    }
    // A peer connected to the window's Standalone port; what it received first in `banner`.
    std::unique_ptr<QTcpSocket> Peer(int port, std::string& banner, std::size_t bannerSize) {
        auto peer = std::make_unique<QTcpSocket>();
        peer->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        EXPECT_TRUE(PumpUntil([&] { return Model().State() == NetConnected; }));
        banner = Received(*peer, bannerSize);
        return peer;
    }
    static std::string Received(QTcpSocket& peer, std::size_t count) {
        std::string got;
        PumpUntil([&] {
            got += peer.readAll().toStdString();
            return got.size() >= count;
        }, count == 0 ? 200 : 3000);
        return got;
    }
};

TEST_F(NetPortWindowTest, ServerMenuStartsAndStopsTheStandalonePort) {
    const int port = FreePort();
    host.WriteSetting("NET3", "ListenPort", std::to_string(port));
    NetPortWindow& w = Open();
    EXPECT_TRUE(Log(w).contains("Server is stopped\n+ Client")) << Log(w).toStdString();

    Item(w, "mnuStartStandalone")->trigger();
    EXPECT_TRUE(ShowsCaption(w, " DEV3 - NET Started Server")) << w.windowTitle().toStdString();
    EXPECT_TRUE(Log(w).contains(QStringLiteral("Port =%1\n+ Standalone").arg(port))) << Log(w).toStdString();

    std::string banner;
    auto peer = Peer(port, banner, NetBanner(kDevice).size());
    EXPECT_EQ(banner, "Welcome to Navo Telnet as Console Device 3\r\n");
    EXPECT_TRUE(ShowsCaption(w, " DEV3 - NET Connected ")) << w.windowTitle().toStdString();
    EXPECT_TRUE(TxPending());

    // Both directions pass while the window shows the connection.
    Out("Hi");
    EXPECT_EQ(Received(*peer, 2), "Hi");
    peer->write("ok");
    ASSERT_TRUE(PumpUntil([&] { return RxPending(); }));
    EXPECT_TRUE(PumpUntil([&] { return Model().InBuffer.size() == 2; }));
    EXPECT_EQ(In(), 'o');
    EXPECT_EQ(In(), 'k');

    Item(w, "mnuStop")->trigger();
    EXPECT_TRUE(ShowsCaption(w, " DEV3 - NET Server is stopped")) << w.windowTitle().toStdString();
    EXPECT_TRUE(Log(w).contains("Stopped Server")) << Log(w).toStdString();
    EXPECT_TRUE(PumpUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(TxPending());

    // A child waits for the main listener.
    Item(w, "mnuStartChild")->trigger();
    EXPECT_EQ(Model().ServerMode, NetChild);
    EXPECT_TRUE(PumpUntil([&] { return Log(w).endsWith("Server is stopped\n+ Waiting for Main at 23\n+ Child\n"); }))
        << Log(w).toStdString();
}

TEST_F(NetPortWindowTest, ClientMenuConnectsToTheRemotePortFromItsPrompts) {
    QTcpServer remote;
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost, 0));
    NetPortWindow& w = Open();
    host.InputAnswers = {"0", std::to_string(remote.serverPort())};  // 0 is out of range: asked again
    Item(w, "mnuConnectPort")->trigger();
    EXPECT_EQ(host.Prompts.size(), 2u);
    EXPECT_EQ(Setting("NET3", "RemotePort"), std::to_string(remote.serverPort()));
    host.InputAnswers = {"127.0.0.1"};
    Item(w, "mnuHost")->trigger();
    EXPECT_EQ(Setting("NET3", "RemoteHost"), "127.0.0.1");

    Item(w, "mnuConnect")->trigger();
    EXPECT_TRUE(PumpUntil([&] { return remote.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(remote.nextPendingConnection());
    EXPECT_TRUE(ShowsCaption(w, " DEV3 - NET Connected")) << w.windowTitle().toStdString();
    EXPECT_TRUE(Log(w).contains(QStringLiteral("To - 127.0.0.1:%1\n+ Client").arg(remote.serverPort())))
        << Log(w).toStdString();
    Out("C");
    EXPECT_EQ(Received(*peer, 1), "C");  // a client gets no banner

    Item(w, "mnuClose")->trigger();
    EXPECT_TRUE(ShowsCaption(w, " DEV3 - NET Server is stopped")) << w.windowTitle().toStdString();
    EXPECT_TRUE(PumpUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(NetPortWindowTest, SettingsItemsReachTheFramingAndComeBackAfterAReload) {
    const int port = FreePort();
    host.WriteSetting("NET3", "ListenPort", std::to_string(port));
    NetPortWindow& w = Open();
    EXPECT_EQ(Checked(w, {"mnuCRLFeqLF", "mnuIssue", "mnuOneByte"}),
              (std::vector<std::string>{"mnuCRLFeqLF", "mnuIssue", "mnuOneByte"}));
    const std::initializer_list<const char*> kSendTypes = {
        "mnuOneByte", "mnuFirstByteLength", "mnuFirstByteLengthNoTx", "mnuFirstWordLength",
        "mnuFirstWordLengthNoTx", "mnuD80IDEmode", "mnuLastByteTerminates", "mnuLastByteTerminatesNoTX"};

    Item(w, "mnuIssue")->trigger();
    Item(w, "mnuCRLFeqLF")->trigger();
    Item(w, "mnuLastByteTerminates")->trigger();
    EXPECT_TRUE(PumpUntil([&] { return Checked(w, kSendTypes) == std::vector<std::string>{"mnuLastByteTerminates"}; }));
    EXPECT_EQ(Checked(w, {"mnuCRLFeqLF", "mnuIssue"}), std::vector<std::string>{});

    // No banner; the guest's message leaves at its terminator (LF); CR LF is not cut.
    Item(w, "mnuStartStandalone")->trigger();
    std::string banner;
    auto peer = Peer(port, banner, 0);
    EXPECT_EQ(banner, "");
    Out("ab");
    EXPECT_EQ(Received(*peer, 0), "");
    Out("\n");
    EXPECT_EQ(Received(*peer, 3), "ab\n");
    peer->write("x\r\n");
    EXPECT_TRUE(PumpUntil([&] { return Model().InBuffer.size() == 3; }));

    w.close();
    EXPECT_EQ(Setting("NET3", "Issue"), "False");
    EXPECT_EQ(Setting("NET3", "CRLFeqLF"), "False");
    EXPECT_EQ(Setting("NET3", "SendType"), "6");
    EXPECT_TRUE(PumpUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));

    NetPortWindow& again = Open();
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(Checked(again, kSendTypes), std::vector<std::string>{"mnuLastByteTerminates"});
    EXPECT_EQ(Checked(again, {"mnuCRLFeqLF", "mnuIssue"}), std::vector<std::string>{});
    EXPECT_TRUE(ShowsCaption(again, " DEV3 - NET Server is stopped"));  // every load starts idle
}

TEST_F(NetPortWindowTest, ResetNetIODropsAHalfBuiltMessage) {
    const int port = FreePort();
    host.WriteSetting("NET3", "ListenPort", std::to_string(port));
    host.WriteSetting("NET3", "Issue", "False");
    NetPortWindow& w = Open();
    Item(w, "mnuFirstByteLength")->trigger();
    Item(w, "mnuStartStandalone")->trigger();
    std::string banner;
    auto peer = Peer(port, banner, 0);
    Out(std::string("\x03" "ab", 3));  // one byte short of its message
    EXPECT_EQ(Received(*peer, 0), "");
    Item(w, "mnuResetNetIO")->trigger();
    EXPECT_TRUE(TxPending());
    Out(std::string("\x01" "z", 2));
    EXPECT_EQ(Received(*peer, 2), std::string("\x01" "z", 2));
}

TEST_F(NetPortWindowTest, PromptsStoreTheirValues) {
    NetPortWindow& w = Open();
    struct Case {
        const char* item;
        std::vector<std::string> answers;
        const char* key;
        const char* stored;  // "<none>": nothing stored
    };
    const Case cases[] = {
        {"mnuListenPort", {"70000", "40000"}, "ListenPort", "40000"},
        {"mnuTimeout", {"61", "30"}, "TimeOut", nullptr},
        {"mnuSetTerminator", {"13"}, "Terminator", "13"},
        {"mnuConnectPort", {""}, "RemotePort", "<none>"},  // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        host.Prompts.clear();
        host.InputAnswers.assign(c.answers.begin(), c.answers.end());
        Item(w, c.item)->trigger();
        EXPECT_EQ(host.Prompts.size(), c.answers.size());
        if (c.stored != nullptr) {
            EXPECT_EQ(Setting("NET3", c.key), c.stored);
        }
    }
    EXPECT_EQ(Model().ListenPort, 40000);
    EXPECT_DOUBLE_EQ(Model().TimeOut * 86400.0, 30.0);
    EXPECT_EQ(Model().Terminator, 13);
}

TEST_F(NetPortWindowTest, MainServerItemsHandACallerToTheChildWindow) {
    QMainWindow mainWindow;
    QAction restart, stop, portItem, cassette;
    std::vector<int32_t> stored;  // the port each time the menu kept it
    CassetteTape tape(host);
    CassetteMapPorts tapePorts(tape);
    MainListener listener(io.Devices, ports);
    DevicesMenu menu(mainWindow, {restart, stop, portItem, cassette}, tapePorts, listener, ports,
                     [&] { stored.push_back(ports.MainListenPort); }, host, services, &props);
    auto* status = Child<QLabel>(mainWindow, "lblWinsockStatus");
    EXPECT_EQ(status->text(), "Main Network Server is stopped");
    const int port = FreePort();
    host.InputAnswers = {std::to_string(port)};
    portItem.trigger();  // a new port restarts the server
    EXPECT_EQ(stored, std::vector<int32_t>{port}) << "the new port is kept once it is the ports'";
    EXPECT_EQ(status->text(), QStringLiteral("Main Started Server - Port =%1").arg(port));

    NetPortWindow& w = Open();
    Item(w, "mnuStartChild")->trigger();
    EXPECT_TRUE(PumpUntil([&] { return Log(w).contains(QStringLiteral("Waiting for Main at %1\n+ Child").arg(port)); }))
        << Log(w).toStdString();
    std::string banner;
    auto caller = Peer(port, banner, NetBanner(kDevice).size());
    EXPECT_EQ(banner, NetBanner(kDevice));
    EXPECT_TRUE(ShowsCaption(w, " DEV3 - NET Connected ")) << w.windowTitle().toStdString();

    // The only child is busy: the next caller is refused.
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    EXPECT_EQ(Received(second, 24), "No NET devices availible");

    stop.trigger();
    EXPECT_EQ(status->text(), QStringLiteral("Stopped Main Server  - Port =%1").arg(port));
    restart.trigger();
    EXPECT_EQ(status->text(), QStringLiteral("Main Started Server - Port =%1").arg(port));
}

}  // namespace
}  // namespace navo::testing
