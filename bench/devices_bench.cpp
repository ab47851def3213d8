// devices_bench: bytes per second of the devices' output paths, as the guest's OUT reaches
// them: 1 MiB through the printer page (plain text with a line break every 64 bytes and
// an attribute change every 256), and bytes over loopback TCP through a network port with
// send type 0 (one send per byte) and 6 (64-byte lines ended by LF). Then what a yield
// costs: one pass of the event loop without a socket and with a network port connected
// and idle, the gated yield of a port access, and the speed of a guest that polls the
// port's status (IN every five instructions) through the run loop of navo-cpmrun, without
// devices and with the idle network port.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "core/machine.h"
#include "core/yield_gate.h"
#include "cpmrun/cpm_runner.h"
#include "devices/net_port.h"
#include "devices/printer_console.h"
#include "iobus/io_system.h"

namespace {

class PumpingPlatform : public navo::HeadlessPlatform {
public:
    void Yield() override { QCoreApplication::processEvents(); }
};

double PrinterRate(navo::Machine& m, navo::IoSystem& io) {
    navo::PrinterConsole lpt(m, io.Devices, 4);
    lpt.Load();
    constexpr int kBytes = 1 << 20;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kBytes; ++i) {
        if (i % 256 == 255) {
            uint8_t esc = 27, bold = (i / 256) % 2 ? 2 : 3;  // bold on, off
            lpt.OutPutByte(esc);
            lpt.OutPutByte(bold);
        }
        uint8_t b = i % 64 == 63 ? 13 : static_cast<uint8_t>('A' + i % 26);
        lpt.OutPutByte(b);
    }
    return kBytes / (t.nsecsElapsed() / 1e9);
}

double NetRate(navo::Machine& m, navo::IoSystem& io, int sendType, int bytes) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    navo::NetPortPorts ports;
    navo::NetPortConsole port(m, io.Devices, 3, ports);
    port.Load();
    port.RemotePort = server.serverPort();
    port.StartNetServer(navo::NetClient);
    while (!server.hasPendingConnections()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTcpSocket* peer = server.nextPendingConnection();
    qint64 received = 0;
    QObject::connect(peer, &QTcpSocket::readyRead, [&] { received += peer->readAll().size(); });
    port.SetSendType(sendType);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < bytes; ++i) {
        uint8_t b = sendType == 6 && i % 64 == 63 ? 10 : static_cast<uint8_t>('a' + i % 26);
        port.OutPutByte(b);
    }
    while (received < bytes && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double rate = received / (t.nsecsElapsed() / 1e9);
    port.Unload();
    return rate;
}

// A network port of device 3 connected over loopback to a peer that sends nothing.
struct IdleNetPort {
    IdleNetPort(navo::Machine& m, navo::IoSystem& io) : port(m, io.Devices, 3, ports) {
        server.listen(QHostAddress::LocalHost, 0);
        io.Devices.ConsoleTypes[3] = navo::ConsoleNetPort;
        io.Devices.AttachConsole(3, navo::ConsoleNetPort, &port);
        port.Load();
        port.RemotePort = server.serverPort();
        port.StartNetServer(navo::NetClient);
        while (!server.hasPendingConnections()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        peer = server.nextPendingConnection();
    }
    ~IdleNetPort() { port.Unload(); }
    QTcpServer server;
    navo::NetPortPorts ports;
    navo::NetPortConsole port;
    QTcpSocket* peer = nullptr;
};

template <class F>
double NsPerCall(F call, int calls) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < calls; ++i) call();
    return static_cast<double>(t.nsecsElapsed()) / calls;
}

void YieldCosts(navo::Machine& m, navo::IoSystem& io) {
    constexpr int kCalls = 200000;
    auto pass = [] { QCoreApplication::processEvents(); };
    navo::YieldGate gate(navo::kPortYieldInterval);
    auto gated = [&] {
        if (gate.Open()) QCoreApplication::processEvents();
    };
    std::printf("yield, no socket:           %6.0f ns per event pass, %5.1f ns per gated port yield\n",
                NsPerCall(pass, kCalls), NsPerCall(gated, kCalls * 20));
    IdleNetPort net(m, io);
    std::printf("yield, network port idle:   %6.0f ns per event pass, %5.1f ns per gated port yield\n",
                NsPerCall(pass, kCalls), NsPerCall(gated, kCalls * 20));
}

// LD DE,n; LD BC,0; IN A,(2Dh); DEC BC; LD A,B; OR C; JR NZ,-7; DEC DE; LD A,D; OR E;
// JR NZ,-15; JP 0: 65536 * n status reads of device 3, then the end.
double PollingGuestMips(bool withNetPort, uint8_t outerLoops) {
    const std::vector<uint8_t> program = {0x11, outerLoops, 0x00, 0x01, 0x00, 0x00, 0xDB, 0x2D, 0x0B, 0x78,
                                          0xB1, 0x20, 0xF9, 0x1B, 0x7A, 0xB3, 0x20, 0xF1, 0xC3, 0x00, 0x00};
    navo::CpmRunner runner([](char) {});
    navo::IoSystem io(runner.machine());
    runner.AttachPortBus(&io.Router);
    std::unique_ptr<IdleNetPort> net;
    if (withNetPort) {
        net = std::make_unique<IdleNetPort>(runner.machine(), io);
        runner.SetYieldHook([] { QCoreApplication::processEvents(); });  // as navo-cpmrun with devices
    }
    std::string error;
    runner.Load(program, error);
    const navo::CpmRunResult r = runner.Run(1ull << 32);
    runner.AttachPortBus(nullptr);
    return static_cast<double>(r.Instructions) / r.Seconds / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int netBytes = argc > 1 ? std::atoi(argv[1]) : 20000;
    PumpingPlatform host;
    navo::Machine m(host);
    navo::IoSystem io(m);
    m.AttachPorts(&io.Router);
    std::printf("printer page: %.0f bytes/s (1 MiB)\n", PrinterRate(m, io));
    std::printf("network send type 0: %.0f bytes/s (%d bytes)\n", NetRate(m, io, 0, netBytes), netBytes);
    std::printf("network send type 6: %.0f bytes/s (%d bytes, 64-byte lines)\n", NetRate(m, io, 6, netBytes * 10),
                netBytes * 10);
    YieldCosts(m, io);
    m.AttachPorts(nullptr);
    const double bare = PollingGuestMips(false, 64);
    const double idle = PollingGuestMips(true, 64);
    std::printf("guest polling status: %.1f MIPS without devices, %.1f MIPS with an idle network port (%.2f x slower)\n",
                bare, idle, bare / idle);
    return 0;
}
