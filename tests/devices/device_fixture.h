#pragma once
// A machine with its I/O bus on a fake host, and the stub requests of one device number,
// for the device models; two linked ptys for the serial port.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "iobus/io_system.h"
#include "testkit/file_bytes.h"
#include "testkit/machine_fixture.h"
#include "testkit/wait_until.h"

namespace navo::testing {

class DeviceTest : public MachineTest {
protected:
    DeviceTest() : io(m), dev(io.Devices) {
        m.AttachPorts(&io.Router);
        dev.DeviceTable[kDevice].RxStub = DefaultRxStub(kDevice);
        dev.DeviceTable[kDevice].TxStub = DefaultTxStub(kDevice);
    }
    ~DeviceTest() override { m.AttachPorts(nullptr); }

    bool RxPending() const { return m.Ints.InterruptStubs[DefaultRxStub(kDevice)].Pending(); }
    bool TxPending() const { return m.Ints.InterruptStubs[DefaultTxStub(kDevice)].Pending(); }

    static constexpr int kDevice = 3;
    IoSystem io;
    DeviceLayer& dev;
};

// Runs the event loop until the condition holds or the time is up (by default the test's
// patience, wait_until.h).
template <class F>
bool PumpUntil(F condition, int ms = kPatienceMs) {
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
        return socat.waitForStarted(kPatienceMs) &&
               PumpUntil([&] { return std::filesystem::exists(A) && std::filesystem::exists(B); });
    }
    std::string A, B;
    QProcess socat;
};

// The far end of a pty pair read slowly on a thread of its own: small reads with a pause
// after each, so a writer with more than the pair's buffers hold must wait for it again and
// again.
class SlowPeer {
public:
    explicit SlowPeer(const std::string& path, std::size_t chunk = 256, int pauseMs = 1)
        : fd_(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK)) {
        if (fd_ >= 0) thread_ = std::thread([this, chunk, pauseMs] { Read(chunk, pauseMs); });
    }
    ~SlowPeer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    SlowPeer(const SlowPeer&) = delete;
    SlowPeer& operator=(const SlowPeer&) = delete;
    bool Open() const { return fd_ >= 0; }
    // What came, once `count` bytes in all have come (or the test's patience ran out).
    std::string Received(std::size_t count) {
        WaitUntil([&] {
            const std::lock_guard lock(mutex_);
            return got_.size() >= count;
        });
        const std::lock_guard lock(mutex_);
        return got_;
    }

private:
    void Read(std::size_t chunk, int pauseMs) {
        std::string buffer(chunk, '\0');
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(fd_, buffer.data(), chunk);
            if (n > 0) {
                const std::lock_guard lock(mutex_);
                got_.append(buffer, 0, static_cast<std::size_t>(n));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
    }

    int fd_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::string got_;
    std::thread thread_;
};

// A scratch folder per test, removed afterwards.
std::string ScratchDir();
void WriteAll(const std::string& path, std::string_view bytes);

}  // namespace navo::testing
