// Every port through which a map or a board shows that a device has a byte for the guest is a
// look at that device's input (a headless run offers its input at the looks): all 256 ports
// of the seven maps swept, with each device's receive request raised and dropped. Every port
// that shows a device's output ready is a look at its output, which a busy output the host
// still takes is told to (so a guest polling a busy transmitter is a wait), swept the same way
// with the transmit requests.

#include <map>
#include <set>
#include <utility>

#include "system_fixture.h"

namespace navo::testing {
namespace {

// The devices looked at: their inputs, and their outputs found busy while the host takes them.
class LookLog : public InputLookWatch {
public:
    void InputLooking(int device, uint64_t) override { Devices.insert(device); }
    void InputLooked(int, bool) override {}
    void OutputDraining(int device) override { Draining.insert(device); }
    std::set<int> Devices, Draining;
};

// A window whose host side always holds output it still takes (a serial port behind a full
// line), and whose ready states are its stubs' requests.
class DrainingWindow : public ConsoleDevice {
public:
    uint8_t InputByte() override { return 0; }
    void OutPutByte(uint8_t&) override {}
    bool IsOnLine() override { return false; }
    void SetStatus(int32_t) override {}
    bool OutputDrains() override { return true; }
};

// No byte can come: an input wait takes one turn and ends.
class NothingArrives : public InputArrival {
public:
    bool InputCanArrive(int) override { return false; }
};

// The disk reports of ports read with no file behind them (a download, the drop zone),
// answered as standard error's are, without their lines.
class QuietReports : public DiskReportView {
public:
    int16_t ShowDiskReport(const DiskReportContent& c) override {
        return ReportAnswerOfCaption(c.Buttons.empty() ? "Ok" : c.Buttons.front());
    }
};

using Views = std::map<int, std::set<int>>;  // port: the devices whose input it shows

class InputLooksTest : public SystemTest {
protected:
    InputLooksTest() {
        m.AttachPanel(&view);
        sys.InitMachine();
        io.Devices.InputLooks = &log;
        io.Wait.Arrival = &nothing;
        sys.Disks.AttachReports(&reports);
    }
    ~InputLooksTest() override {
        io.Devices.InputLooks = nullptr;
        sys.Disks.AttachReports(nullptr);
    }

    // Sweeps every port of `map` with each device's receive (transmit) request dropped, raised,
    // raised, dropped before the four reads: a bit that keeps its value at both reads of each
    // state and differs between them shows the request. Each such port must have looked at the
    // device: at its input at each read, at its output at the reads that find it busy.
    Views Sweep(uint8_t map, bool output = false) {
        io.Router.SystemIOmap = map;
        Views views;
        for (int port = 0; port < 256; ++port) {
            for (int device = 0; device < kDeviceCount; ++device) {
                const DeviceRecord& record = io.Devices.DeviceTable[device];
                const int stub = output ? record.TxStub : record.RxStub;
                const bool before = Pending(stub);
                uint8_t v[4];
                std::set<int> looked;
                for (int i = 0; i < 4; ++i) {
                    const bool raised = i == 1 || i == 2;
                    SetInterruptRequest(m.Ints, stub, raised);
                    log.Devices.clear();
                    log.Draining.clear();
                    v[i] = io.Router.InPort(static_cast<uint8_t>(port));
                    const std::set<int>& seen = output ? log.Draining : log.Devices;
                    if (!output || !raised) looked.insert(seen.begin(), seen.end());
                }
                SetInterruptRequest(m.Ints, stub, before);
                const uint8_t steady = static_cast<uint8_t>(~(v[0] ^ v[3]) & ~(v[1] ^ v[2]));
                if (((v[0] ^ v[1]) & steady) == 0) continue;
                views[port].insert(device);
                EXPECT_TRUE(looked.contains(device)) << "map " << int(map) << ", port " << port << " shows device "
                                                     << device << (output ? "'s output" : "'s input") << " unlooked";
            }
        }
        return views;
    }

    FakeFrontPanel view{m, host};
    LookLog log;
    NothingArrives nothing;
    QuietReports reports;
};

// The native map's ports that show a device ready, and the device each shows: the same for
// its input and its output.
Views NativeViews() {
    Views native;
    for (int d = 0; d < kDeviceCount; ++d) native[0x21 + 4 * d] = {d};
    native[0x71] = {14};
    native[0x73] = {15};
    native[0x7B] = {1};
    native[0x7D] = {0};
    native[0x7F] = {8};
    return native;
}

// The whole maps by their defaults: each view as the docs list it. The mixed maps hand their
// ranges to the same ports, and are swept for the looks alone.
TEST_F(InputLooksTest, EveryPortThatShowsADevicesInputLooksAtIt) {
    EXPECT_EQ(Sweep(IOMapNavo), NativeViews());

    const Views d80ide = {{0, {0}}, {4, {14}}, {40, {1}}, {42, {2}}, {44, {3}}, {46, {4}}, {48, {6}}, {49, {6}},
                          {50, {6}}};
    EXPECT_EQ(Sweep(IOMapD80Ide), d80ide);

    // The MIO status shows the serial device, and, as its control register chooses, parallel
    // input ONE or TWO; the 16/64FDC's and the TUART's serial status; the 4PIO input status.
    Views real;
    for (uint8_t control : {0x00, 0x40, 0xC0}) {
        sys.Boards.RealHard.RealHardOut(3, control);
        for (const auto& [port, devices] : Sweep(IOMapRealHardware)) real[port].insert(devices.begin(), devices.end());
    }
    const Views hardware = {{3, {0, 8, 9}}, {16, {0}},   {32, {1}},   {128, {2}},
                            {96, {10}},     {100, {11}}, {104, {12}}, {108, {13}}};
    EXPECT_EQ(real, hardware);

    for (const uint8_t mixed : {IOMapNavoD80Ide32, IOMapNavoHard32, IOMapNavoD80Ide48, IOMapNavoV17}) Sweep(mixed);
}

// The same for the outputs, every device served by a window whose output the host still
// takes: the ports that show a device's output ready, each a look at it.
TEST_F(InputLooksTest, EveryPortThatShowsADevicesOutputLooksAtIt) {
    DrainingWindow window;
    for (int d = 0; d < kDeviceCount; ++d) {
        io.Devices.ConsoleTypes[d] = ConsoleComPort;
        io.Devices.AttachConsole(d, ConsoleComPort, &window);
    }
    EXPECT_EQ(Sweep(IOMapNavo, true), NativeViews());
    const Views d80ide = {{2, {8}}, {40, {1}}, {42, {2}}, {44, {3}}, {46, {4}}, {48, {6}}, {49, {6}}, {50, {6}}};
    EXPECT_EQ(Sweep(IOMapD80Ide, true), d80ide);
    // The MIO status: the serial device, and parallel output ONE or TWO as its control register
    // chooses; the 16/64FDC's and the TUART's serial status; the printer's busy; the 4PIO
    // output status.
    Views real;
    for (uint8_t control : {0x00, 0x80}) {
        sys.Boards.RealHard.RealHardOut(3, control);
        for (const auto& [port, devices] : Sweep(IOMapRealHardware, true))
            real[port].insert(devices.begin(), devices.end());
    }
    const Views hardware = {{3, {0, 8, 9}}, {16, {0}},   {32, {1}},   {128, {2}}, {84, {8}},
                            {98, {10}},     {102, {11}}, {106, {12}}, {110, {13}}};
    EXPECT_EQ(real, hardware);
    for (const uint8_t mixed : {IOMapNavoD80Ide32, IOMapNavoHard32, IOMapNavoD80Ide48, IOMapNavoV17})
        Sweep(mixed, true);
    io.Devices.DetachConsole(&window);
}

}  // namespace
}  // namespace navo::testing
