// The device assignment window's model: one kind per row, the CRT limit, the order in
// which other kinds' windows close, the generic device, and the properties button.

#include <gtest/gtest.h>

#include "ioconfig/device_assignment_model.h"
#include "system_fixture.h"

namespace navo {
namespace {

using testing::SystemTest;
using testing::TestConsoleFactory;

// Records the windows released, as (type, device).
class ReleasingFactory : public TestConsoleFactory {
public:
    using TestConsoleFactory::TestConsoleFactory;
    void ReleaseConsoleWindow(int type, int device) override { Released.push_back({type, device}); }
    std::vector<std::pair<int, int>> Released;
};

// Accepts the dialog with changed masks, or cancels it.
class AnsweringProps : public DevicePropsDialog {
public:
    // The mask in v is changed even when the dialog then reports a cancel. A caller that took over
    // v without looking at the result would be caught by the 42h.
    bool ShowIOProps(DevicePropsValues& v) override {
        ++Shown;
        v.StatusValue = 0x42;
        return Accept;
    }
    bool Accept = true;
    int Shown = 0;
};

class DeviceAssignmentTest : public SystemTest {
protected:
    DeviceAssignmentTest() : factory(io) {
        io.Devices.ConsoleWindows = &factory;
        sys.InitMachine();
    }
    ReleasingFactory factory;
};

TEST_F(DeviceAssignmentTest, OneKindPerRowAndTheCrtLimit) {
    DeviceAssignmentModel d(m, io, 8);
    d.ClickKind(3, ConsoleTTY, true);
    d.ClickKind(3, ConsolePrinter, true);
    EXPECT_EQ(d.Rows[3], ConsolePrinter);
    d.ClickKind(3, ConsoleTTY, false);  // clearing an unchecked box changes nothing
    EXPECT_EQ(d.Rows[3], ConsolePrinter);
    d.ClickKind(3, ConsolePrinter, false);
    EXPECT_EQ(d.Rows[3], ConsoleGeneric);

    // Rows 0 to 7 make eight CRTs, which is exactly the limit and passes. Row 8 makes nine; Apply
    // and Ok then both refuse with one warning, hence the two boxes, and no row reaches the live
    // console types.
    for (int n = 0; n < 8; ++n) d.ClickKind(n, ConsoleCRT, true);
    EXPECT_TRUE(d.CheckCRTCount(host));
    d.ClickKind(8, ConsoleCRT, true);
    const auto before = io.Devices.ConsoleTypes;
    EXPECT_FALSE(d.Apply(host));
    EXPECT_FALSE(d.Ok(host));
    ASSERT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(host.Boxes[0].Text, "You have specified too many CRTs - Current Maximum is 8");
    EXPECT_EQ(host.Boxes[0].Title, "Warning - CRT count too high");
    EXPECT_EQ(io.Devices.ConsoleTypes, before);
    EXPECT_EQ(d.Rows[8], ConsoleCRT);  // the boxes stay as the user left them
}

TEST_F(DeviceAssignmentTest, ApplyClosesOtherKindsInOrderAndSetsUpTheKind) {
    io.Devices.ConsoleTypes[4] = ConsoleTTY;
    InitAllConsoles(m, io);
    DeviceAssignmentModel d(m, io, 8);
    EXPECT_EQ(d.Rows[4], ConsoleTTY);
    d.ClickKind(4, ConsoleCRT, true);
    // Setting up the consoles may have released windows too, so the record is emptied here. What
    // follows is then the work of Apply, filtered to device 4 and kept in the order of the calls.
    // CRT is missing from the list because it is the kind being opened.
    factory.Released.clear();
    ASSERT_TRUE(d.Apply(host));
    std::vector<int> closed4;
    for (auto [type, device] : factory.Released)
        if (device == 4) closed4.push_back(type);
    EXPECT_EQ(closed4, (std::vector<int>{ConsoleTTY, ConsolePrinter, ConsoleSpooler, ConsoleComPort, ConsoleNetPort}));
    EXPECT_EQ(io.Devices.ConsoleTypes[4], ConsoleCRT);
    EXPECT_EQ(d.Rows[4], ConsoleCRT);
    ConsoleDevice* crt = io.Devices.ConsoleWindowOf(4);
    ASSERT_NE(crt, nullptr);
    EXPECT_EQ(crt, factory.Window(ConsoleCRT, 4));
    // The CRT is ready for output and has no input.
    EXPECT_TRUE(Pending(io.Devices.DeviceTable[4].TxStub));
    EXPECT_FALSE(Pending(io.Devices.DeviceTable[4].RxStub));

    // Every kind's closing order, and none closes all six.
    EXPECT_EQ(ConsoleKindsClosedFor(ConsoleNetPort)[4], ConsoleTTY);
    EXPECT_EQ(ConsoleKindsClosedFor(ConsolePrinter)[1], ConsoleComPort);
    // The generic device has no window of its own to spare, so all six kinds are closed for it.
    EXPECT_EQ(ConsoleKindsClosedFor(ConsoleGeneric),
              (std::array<int32_t, 6>{ConsoleCRT, ConsoleComPort, ConsolePrinter, ConsoleTTY, ConsoleSpooler,
                                      ConsoleNetPort}));
}

TEST_F(DeviceAssignmentTest, ARowWithoutKindBecomesTheGenericDevice) {
    io.Devices.ConsoleTypes[6] = ConsolePrinter;
    InitAllConsoles(m, io);
    // The device gets a received character before the change. Ok has to clear that state as well,
    // or the receive stub would still be pending for a printer that is gone.
    io.Devices.DeviceSetStatus(6, StatusRxFull);
    DeviceAssignmentModel d(m, io, 8);
    d.ClickKind(6, ConsolePrinter, false);
    ASSERT_TRUE(d.Ok(host));
    EXPECT_EQ(io.Devices.ConsoleTypes[6], ConsoleGeneric);
    EXPECT_EQ(io.Devices.ConsoleWindowOf(6), nullptr);
    EXPECT_EQ(io.Devices.DeviceReadRegister(6, DeviceData), 0x1A);
    EXPECT_FALSE(Pending(io.Devices.DeviceTable[6].RxStub));
    EXPECT_FALSE(Pending(io.Devices.DeviceTable[6].TxStub));
    EXPECT_FALSE(io.Devices.DeviceIsOnLine(6));
}

TEST_F(DeviceAssignmentTest, PropertiesButtonRestoresTheReadyStates) {
    AnsweringProps props;
    io.Devices.PropsDialog = &props;
    DeviceAssignmentModel d(m, io, 8);
    // Both flags are set before the dialog opens: a full receiver means input is ready, a full
    // transmitter means output is not. The two checks after Properties show that this survives the
    // new status value.
    io.Devices.DeviceSetStatus(2, StatusRxFull);
    io.Devices.DeviceSetStatus(2, StatusTxFull);
    d.Properties(2);
    EXPECT_EQ(props.Shown, 1);
    EXPECT_EQ(io.Devices.DeviceTable[2].StatusValue, 0x42);
    EXPECT_TRUE(io.Devices.GenericIsInputReady(2));
    EXPECT_FALSE(io.Devices.GenericIsOutputReady(2));
    props.Accept = false;
    // The value is set to 0 so that a wrongly accepted 42h would show. The dialog still writes 42h
    // into its values, but after a cancel they must not reach the device.
    io.Devices.DeviceTable[2].StatusValue = 0;
    d.Properties(2);
    EXPECT_EQ(io.Devices.DeviceTable[2].StatusValue, 0);
}

}  // namespace
}  // namespace navo
