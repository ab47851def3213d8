// devices_bench: bytes per second of the devices' output paths, as the guest's OUT reaches
// them: 1 MiB through the printer page (plain text with a line break every 64 bytes and
// an attribute change every 256), and bytes over loopback TCP through a network port with
// send type 0 (one send per byte) and 6 (64-byte lines ended by LF).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <cstdlib>

#include "core/headless_platform.h"
#include "core/machine.h"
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
    lpt.Page();  // everything in the document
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
    m.AttachPorts(nullptr);
    return 0;
}
