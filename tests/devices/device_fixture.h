#pragma once
// A machine with its I/O bus on a fake host, and the stub requests of one device number,
// for the device models; two linked ptys for the serial port.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "iobus/io_system.h"
#include "testkit/file_bytes.h"
#include "testkit/machine_fixture.h"

namespace navo::testing {

class DeviceTest : public MachineTest {
protected:
    DeviceTest() : io(m), dev(io.Devices) {
        m.AttachPorts(&io.Router);
        dev.DeviceTable[kDevice].RxStub = DefaultRxStub(kDevice);
        dev.DeviceTable[kDevice].TxStub = DefaultTxStub(kDevice);
    }
    ~DeviceTest() override { m.AttachPorts(nullptr); }

    bool RxPending() const { return m.Ints.InterruptStubs[DefaultRxStub(kDevice)].Pending; }
    bool TxPending() const { return m.Ints.InterruptStubs[DefaultTxStub(kDevice)].Pending; }

    static constexpr int kDevice = 3;
    IoSystem io;
    DeviceLayer& dev;
};

// Runs the event loop until the condition holds or the time is up.
template <class F>
bool PumpUntil(F condition, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Two linked ptys from socat: the device's port on one end (A), the test on the other (B).
// socat ends with the pair.
struct PtyPair {
    explicit PtyPair(const std::string& dir) : A(dir + "/A"), B(dir + "/B") {
        socat.start("socat", {"pty,raw,echo=0,link=" + QString::fromStdString(A),
                              "pty,raw,echo=0,link=" + QString::fromStdString(B)});
    }
    ~PtyPair() {
        socat.terminate();
        if (!socat.waitForFinished(3000)) socat.kill();
    }
    bool Ready() {
        return socat.waitForStarted(5000) &&
               PumpUntil([&] { return std::filesystem::exists(A) && std::filesystem::exists(B); });
    }
    std::string A, B;
    QProcess socat;
};

// A scratch folder per test, removed afterwards.
std::string ScratchDir();
void WriteAll(const std::string& path, std::string_view bytes);

}  // namespace navo::testing
