// Every port through which a map or a board shows that a device has a byte for the guest is a
// look at that device's input (a headless run offers its input at the looks): all 256 ports
// of the seven maps swept, with each device's receive request raised and dropped.

#include <map>
#include <set>
#include <utility>

#include "system_fixture.h"

namespace navo::testing {
namespace {

// The devices looked at.
class LookLog : public InputLookWatch {
public:
    void InputLooking(int device, uint64_t) override { Devices.insert(device); }
    void InputLooked(int, bool) override {}
    std::set<int> Devices;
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

    // Sweeps every port of `map` with each device's receive request dropped, raised, raised,
    // dropped before the four reads: a bit that keeps its value at both reads of each state and
    // differs between them shows the request. Each such port must have looked at the device.
    Views Sweep(uint8_t map) {
        io.Router.SystemIOmap = map;
        Views views;
        for (int port = 0; port < 256; ++port) {
            for (int device = 0; device < kDeviceCount; ++device) {
                const int stub = io.Devices.DeviceTable[device].RxStub;
                uint8_t v[4];
                std::set<int> looked;
                for (int i = 0; i < 4; ++i) {
                    SetInterruptRequest(m.Ints, stub, i == 1 || i == 2);
                    log.Devices.clear();
                    v[i] = io.Router.InPort(static_cast<uint8_t>(port));
                    looked.insert(log.Devices.begin(), log.Devices.end());
                }
                SetInterruptRequest(m.Ints, stub, false);
                const uint8_t steady = static_cast<uint8_t>(~(v[0] ^ v[3]) & ~(v[1] ^ v[2]));
                if (((v[0] ^ v[1]) & steady) == 0) continue;
                views[port].insert(device);
                EXPECT_TRUE(looked.contains(device))
                    << "map " << int(map) << ", port " << port << " shows device " << device << "'s input unlooked";
            }
        }
        return views;
    }

    FakeFrontPanel view{m, host};
    LookLog log;
    NothingArrives nothing;
    QuietReports reports;
};

// The whole maps by their defaults: each view as the docs list it. The mixed maps hand their
// ranges to the same ports, and are swept for the looks alone.
TEST_F(InputLooksTest, EveryPortThatShowsADevicesInputLooksAtIt) {
    Views native;
    for (int d = 0; d < kDeviceCount; ++d) native[0x21 + 4 * d] = {d};
    native[0x71] = {14};
    native[0x73] = {15};
    native[0x7B] = {1};
    native[0x7D] = {0};
    native[0x7F] = {8};
    EXPECT_EQ(Sweep(IOMapNavo), native);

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

}  // namespace
}  // namespace navo::testing
