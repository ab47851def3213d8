// Reading the I/O wiring from the settings store: defaults, and every stub number, device
// number and timer index range-checked.

#include "restarted_machine.h"
#include "system_fixture.h"

namespace navo::testing {
namespace {

// Puts text into the fake host's settings and checks what the readers make of it. The number and
// boolean parsers are tried on their own first, then the loaders that spread values over the
// router, boards, stubs, devices and timers of a machine, and last a save followed by a second
// machine built from the first one's settings. Text is written before a Get call, because that
// call is what copies it into the live fields. Text that cannot be parsed, or a number outside its
// key's limits, gives the default and not the nearest limit.
TEST(ReadSettings, NumbersAndBooleans) {
    FakePlatform host;
    host.WriteSetting("S", "n", " 42 ");
    host.WriteSetting("S", "neg", "-3");
    host.WriteSetting("S", "big", "99999999999");
    host.WriteSetting("S", "frac", "1.5");
    host.WriteSetting("S", "text", "FF");
    EXPECT_EQ(ReadNumberSetting(host, "S", "n", 7, 0, 100), 42);
    EXPECT_EQ(ReadNumberSetting(host, "S", "neg", 7, -5, 5), -3);
    // The text parses as before, but -3 lies below this call's lower limit: the result is the
    // default 7, not a value clamped to 0.
    EXPECT_EQ(ReadNumberSetting(host, "S", "neg", 7, 0, 5), 7);
    // Even the widest limits must not let this through. Cut to 32 bits, 99999999999 would become
    // 1215752191, which lies inside the limits, so the overflow has to be noticed before the range
    // check.
    EXPECT_EQ(ReadNumberSetting(host, "S", "big", 7, INT32_MIN, INT32_MAX), 7);
    // A fraction is refused as a whole. Reading only up to the point would give 1, which is in
    // range.
    EXPECT_EQ(ReadNumberSetting(host, "S", "frac", 7, 0, 5), 7);
    // Numbers are decimal. Taken as hexadecimal, FF would be 255 and just fit the upper limit.
    EXPECT_EQ(ReadNumberSetting(host, "S", "text", 7, 0, 255), 7);
    EXPECT_EQ(ReadNumberSetting(host, "S", "missing", 7, 0, 5), 7);

    // The words count in any mix of case shown here, and -1 and 0 stand for true and false. "yes"
    // is listed with both defaults, since one row alone could not tell a fallback from a fixed
    // answer.
    const struct {
        const char* Text;
        bool Default, Expected;
    } bools[] = {{"True", false, true}, {"false", true, false}, {"TRUE", false, true},
                 {"-1", false, true},   {"0", true, false},     {"yes", true, true}, {"yes", false, false}};
    for (const auto& b : bools) {
        host.WriteSetting("S", "b", b.Text);
        EXPECT_EQ(ReadBoolSetting(host, "S", "b", b.Default), b.Expected) << b.Text;
    }
    EXPECT_TRUE(ReadBoolSetting(host, "S", "absent", true));
}

class IoSettingsTest : public IoTest {};

TEST_F(IoSettingsTest, DefaultsWithAnEmptyStore) {
    GetIOSettings(m, io);
    GetInterruptResetSettings(m);
    GetInterruptAssignments(m, io);
    GetFDC16TimerSettings(m);
    // Device n gets stubs 32 + 2n for receive and 33 + 2n for transmit, so device 15 ends at 62
    // and 63, the last stub numbers in range. Timer n gets stub n + 1.
    EXPECT_EQ(io.Devices.DeviceTable[0].RxStub, 32);
    EXPECT_EQ(io.Devices.DeviceTable[0].TxStub, 33);
    EXPECT_EQ(io.Devices.DeviceTable[15].RxStub, 62);
    EXPECT_EQ(io.Devices.DeviceTable[15].TxStub, 63);
    EXPECT_EQ(m.Timers.TsTimers[0].InterruptStub, 1);
    EXPECT_EQ(m.Timers.TsTimers[14].InterruptStub, 15);
    EXPECT_EQ(io.Assignments.NmiDevInterrupt, 0);
    EXPECT_EQ(io.Assignments.WDInterrupt, 16);
    EXPECT_EQ(io.Assignments.NdiInterrupt, 17);
    // -1 is the number for "no stub", so these boards start without an interrupt.
    EXPECT_EQ(io.Assignments.IntelFDC0Interrupt, -1);
    EXPECT_EQ(io.Assignments.IntelFDC1Interrupt, -1);
    EXPECT_EQ(io.Assignments.DSfdc1Interrupt, -1);
    // Stub 0 has defaults of its own, vector 66h and acknowledge during INTA; stub 40 shows the
    // FFh that an ordinary stub gets.
    EXPECT_EQ(m.Ints.InterruptStubs[0].Vector, 0x66);
    EXPECT_EQ(m.Ints.InterruptStubs[0].AckMode(), AckDuringIntAck);
    EXPECT_EQ(m.Ints.InterruptStubs[40].VectorResetValue, 0xFF);
    EXPECT_EQ(io.Boards.MIOParTWOinDev, 9);
    EXPECT_EQ(io.Boards.C16FDCDipSwitch, 0xED);
    EXPECT_EQ(m.Timers.FDC16Timers[4], 4);
    EXPECT_EQ(io.Router.WaitIORead, 0);
}

TEST_F(IoSettingsTest, StoredValuesAreTakenWhenInRange) {
    host.WriteSetting("IO", "WaitIORead", "2");
    host.WriteSetting("IO", "WaitRead", "1");
    host.WriteSetting("IO", "PIO3DevB", "15");
    host.WriteSetting("IO", "UseWDsideSel", "True");
    // Zero is a real setting here, distinct from the default EDh, and must not be taken for a
    // missing value.
    host.WriteSetting("IO", "C16FDCDipSwitch", "0");
    // The lowest number a stub key accepts; it takes the device's receive interrupt away. The 63
    // below is the highest.
    host.WriteSetting("InterruptAssignments", "ConsoleRxInterrupt4", "-1");
    host.WriteSetting("InterruptAssignments", "TsTimerInterrupt3", "63");
    host.WriteSetting("InterruptAssignments", "IntelFDC1Interrupt", "20");
    host.WriteSetting("Interrupts", "AckTypeResetValue5", "2");
    host.WriteSetting("Interrupts", "VectorResetValue5", "207");
    // FDCTimer keys count from 1 while the array counts from 0, so key 5 lands in FDC16Timers[4].
    // The console and TsTimer keys above use the array's own index.
    host.WriteSetting("FDC16", "FDCTimer5", "14");
    GetIOSettings(m, io);
    GetInterruptResetSettings(m);
    GetInterruptAssignments(m, io);
    GetFDC16TimerSettings(m);
    EXPECT_EQ(io.Router.WaitIORead, 2);
    EXPECT_EQ(m.Mem.WaitRead, 1);
    EXPECT_EQ(io.Boards.PIO3DevB, 15);
    EXPECT_TRUE(io.Boards.UseWDsideSel);
    EXPECT_EQ(io.Boards.C16FDCDipSwitch, 0);
    EXPECT_EQ(io.Devices.DeviceTable[4].RxStub, -1);
    EXPECT_EQ(m.Timers.TsTimers[3].InterruptStub, 63);
    EXPECT_EQ(io.Assignments.IntelFDC1Interrupt, 20);
    // Loading sets the live mode and vector as well as the stored reset values: type 2 is
    // AckDuringReti and 207 is CFh.
    EXPECT_EQ(m.Ints.InterruptStubs[5].AckMode(), AckDuringReti);
    EXPECT_EQ(m.Ints.InterruptStubs[5].Vector, 0xCF);
    EXPECT_EQ(m.Ints.InterruptStubs[5].AckModeResetValue, AckDuringReti);
    EXPECT_EQ(m.Timers.FDC16Timers[4], 14);
}

TEST_F(IoSettingsTest, TheMainWindowsMapAndPortValueAreSelectedFromTheStoreAndWrittenBack) {
    FakeFrontPanel view{m, host};
    m.AttachPanel(&view);
    LoadIOMapSettings(host, io.Router);  // empty store: the defaults
    EXPECT_EQ(io.Router.SystemIOmap, 2);
    EXPECT_EQ(io.Router.UnusedPortValue, 0xFF);

    io.Router.SelectIOMap(5);
    io.Router.SelectPortValue(0);
    SaveIOMapSettings(host, io.Router);
    EXPECT_EQ(host.ReadSetting("IO", "SystemIOmap", ""), "5");
    EXPECT_EQ(host.ReadSetting("IO", "UnusedPortValue", ""), "0");
    // Move the router away from what was saved and empty the view's records, so that the checks
    // below can only be met by the load itself.
    io.Router.SelectIOMap(2);
    io.Router.SelectPortValue(255);
    view.MapItems.clear();
    view.PortValues.clear();
    LoadIOMapSettings(host, io.Router);
    EXPECT_EQ(io.Router.SystemIOmap, 5);
    EXPECT_EQ(io.Router.UnusedPortValue, 0x00);
    // Memory has its own unused-port value, which must follow the router's.
    EXPECT_EQ(m.Mem.UnusedPortValue(), 0x00);
    // One entry each: the load marks the menu items once, through the same panel calls a selection
    // makes.
    EXPECT_EQ(view.MapItems, std::vector<int>{5});
    EXPECT_EQ(view.PortValues, std::vector<int>{0});

    // Machine initialisation reads the same section but leaves both choices alone.
    GetIOSettings(m, io);
    EXPECT_EQ(io.Router.SystemIOmap, 5);
    EXPECT_EQ(io.Router.UnusedPortValue, 0x00);

    const struct {
        const char *Map, *PortValue;
        uint8_t SystemIOmap, UnusedPortValue;
    } texts[] = {
        {"9", "17", 9, 0xFF},         // a map without a menu item is kept; any value but 0 is FFh
        {"300", "zero", 2, 0xFF},     // not a byte, not a number: the defaults
        {" 0 ", "-1", 0, 0xFF},
    };
    for (const auto& t : texts) {
        host.WriteSetting("IO", "SystemIOmap", t.Map);
        host.WriteSetting("IO", "UnusedPortValue", t.PortValue);
        // This reads from the host alone, so the router's present choices cannot hide a wrong
        // default.
        const IOSettings read = ReadIOSettings(host);
        EXPECT_EQ(read.SystemIOmap, t.SystemIOmap) << t.Map;
        EXPECT_EQ(read.UnusedPortValue, t.UnusedPortValue) << t.PortValue;
    }
}

TEST_F(IoSettingsTest, OutOfRangeNumbersTakeTheKeysDefault) {
    const struct {
        const char* Section;
        const char* Key;
    } bad[] = {
        {"InterruptAssignments", "ConsoleRxInterrupt2"}, {"InterruptAssignments", "ConsoleTxInterrupt2"},
        {"InterruptAssignments", "TsTimerInterrupt7"},   {"InterruptAssignments", "NdiInterrupt"},
        {"InterruptAssignments", "WDInterrupt"},         {"InterruptAssignments", "NmiDevInterrupt"},
        {"InterruptAssignments", "DSfdc1Interrupt"},     {"IO", "MIOserialDev"},
        {"IO", "CPRIdmDev"},                             {"IO", "C16FDCSerialDev"},
        {"FDC16", "FDCTimer2"},                          {"IO", "WaitIOWrite"},
        {"IO", "WDFlip"},                                {"Interrupts", "VectorResetValue9"},
    };
    // 64 is one past the last stub, -2 one below "no stub", 16 one past the last device and 300
    // too big for a byte. The last two begin with digits but are not whole numbers, and must not
    // be read as 15 or 1.
    for (const char* value : {"64", "-2", "300", "16", "15x", "1e3"}) {
        for (const auto& b : bad) host.WriteSetting(b.Section, b.Key, value);
        // Values that are valid for some keys: skip those keys' checks below.
        GetIOSettings(m, io);
        GetInterruptResetSettings(m);
        GetInterruptAssignments(m, io);
        GetFDC16TimerSettings(m);
        const std::string v = value;
        // All keys get the same text in a pass, yet their limits differ. These flags name the
        // passes in which the text is legal for stubs, for bytes and for wait counts.
        const bool validStub = v == "16";
        const bool validByte = v == "64" || v == "16";
        const bool validWait = v == "64" || v == "300" || v == "16";
        SCOPED_TRACE(v);
        // The "16" pass really changes these stubs, so the passes after it also show that a bad
        // text puts the default back and does not just leave the field as it was.
        if (!validStub) {
            EXPECT_EQ(io.Devices.DeviceTable[2].RxStub, 36);
            EXPECT_EQ(io.Devices.DeviceTable[2].TxStub, 37);
            EXPECT_EQ(m.Timers.TsTimers[7].InterruptStub, 8);
            EXPECT_EQ(io.Assignments.NdiInterrupt, 17);
            EXPECT_EQ(io.Assignments.WDInterrupt, 16);
            EXPECT_EQ(io.Assignments.NmiDevInterrupt, 0);
            EXPECT_EQ(io.Assignments.DSfdc1Interrupt, -1);
        }
        // Device numbers end at 15 and the FDC16 timer refuses 16 too, so none of the texts is
        // legal for these four and they are checked in every pass.
        EXPECT_EQ(io.Boards.MIOserialDev, 0);
        EXPECT_EQ(io.Boards.CPRIdmDev, 8);
        EXPECT_EQ(io.Boards.C16FDCSerialDev, 0);
        EXPECT_EQ(m.Timers.FDC16Timers[1], 1);
        if (!validWait) {
            EXPECT_EQ(io.Router.WaitIOWrite, 0);
        }
        if (!validByte) {
            EXPECT_EQ(io.Boards.WDFlip, 0);
            EXPECT_EQ(m.Ints.InterruptStubs[9].Vector, 0xFF);
        }
    }
}

// What the configuration dialogs save is what a restarted machine reads.
class SavedWiringTest : public SystemTest {};

TEST_F(SavedWiringTest, IsReadBackByAFreshMachine) {
    IoBoards& boards = sys.Boards;
    host.WriteSetting("IO", "WaitIORead", "2");  // edited by hand in the store
    // Initialisation loads the store, which brings the hand-edited wait count into the router.
    sys.InitMachine();
    ASSERT_EQ(io.Router.WaitIORead, 2);

    BoardSettings& b = io.Boards;
    // Within the MIO group and within the PIO group no number repeats, so two keys exchanged
    // between save and load would show up.
    b.MIOserialDev = 3, b.MIOParONEinDev = 4, b.MIOParONEoutDev = 5, b.MIOParTWOinDev = 6, b.MIOParTWOoutDev = 7;
    b.PIO1DevA = 1, b.PIO1DevB = 2, b.PIO2DevA = 3, b.PIO2DevB = 4, b.PIO3DevA = 5, b.PIO3DevB = 6;
    b.PIO4DevA = 14, b.PIO4DevB = 15;
    b.UseWDsideSel = true, b.WDFlip = 0xFF, b.C16FDCSerialDev = 11, b.C16FDCDipSwitch = 0, b.C64FDCDipSwitch = 0;
    b.CPRIdmDev = 12;
    io.Router.WaitIORead = 9;  // never saved
    InterruptAssignments& a = io.Assignments;
    a.NmiDevInterrupt = 1, a.NdiInterrupt = 2, a.WDInterrupt = 3;
    a.IntelFDC0Interrupt = 4, a.IntelFDC1Interrupt = 5, a.DSfdc1Interrupt = -1;
    m.Timers.TsTimers[14].InterruptStub = 50;
    io.Devices.DeviceTable[15].RxStub = -1;
    io.Devices.DeviceTable[0].TxStub = 63;
    // This stub number is kept in the TUART channel and not in io.Assignments, but has to survive
    // the restart like the others.
    boards.RealHard.TUARTBoard.Channels[0].SensInterrupt = 19;
    // Only the reset values are set here. After the restart they must appear as the live mode and
    // vector of stub 5.
    m.Ints.InterruptStubs[5].AckModeResetValue = AckDuringReti;
    m.Ints.InterruptStubs[5].VectorResetValue = 0xCF;
    SaveIOSettings(m, io);
    SaveInterruptAssignments(m, io);
    SaveInterruptResetSettings(m);
    // The router holds 9 by now, so a 2 in the store shows that saving leaves this key alone and
    // the hand edit is kept.
    EXPECT_EQ(host.ReadSetting("IO", "WaitIORead", ""), "2");
    EXPECT_EQ(host.ReadSetting("IO", "UseWDsideSel", ""), "True");

    // The second machine can know the wiring only from the stored settings; the objects changed
    // above belong to the first.
    RestartedMachine restarted(host);
    Machine& m2 = restarted.M;
    IoSystem& io2 = restarted.Io;
    const TUART& tuart2 = restarted.Boards.RealHard.TUARTBoard;
    const BoardSettings& r = io2.Boards;
    EXPECT_EQ(io2.Router.WaitIORead, 2);
    EXPECT_EQ(std::vector<int>({r.MIOserialDev, r.MIOParONEinDev, r.MIOParONEoutDev, r.MIOParTWOinDev,
                                r.MIOParTWOoutDev, r.PIO1DevA, r.PIO1DevB, r.PIO2DevA, r.PIO2DevB, r.PIO3DevA,
                                r.PIO3DevB, r.PIO4DevA, r.PIO4DevB, r.C16FDCSerialDev, r.CPRIdmDev}),
              std::vector<int>({3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 14, 15, 11, 12}));
    EXPECT_TRUE(r.UseWDsideSel);
    EXPECT_EQ(r.WDFlip, 0xFF);
    EXPECT_EQ(r.C16FDCDipSwitch, 0);
    EXPECT_EQ(r.C64FDCDipSwitch, 0);
    const InterruptAssignments& ra = io2.Assignments;
    EXPECT_EQ(std::vector<int>({ra.NmiDevInterrupt, ra.NdiInterrupt, ra.WDInterrupt, ra.IntelFDC0Interrupt,
                                ra.IntelFDC1Interrupt, ra.DSfdc1Interrupt}),
              std::vector<int>({1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(m2.Timers.TsTimers[14].InterruptStub, 50);
    // A neighbour nobody changed still has its default, 13 + 1. TUART channel 1 and stub 0 below
    // serve the same purpose.
    EXPECT_EQ(m2.Timers.TsTimers[13].InterruptStub, 14);
    EXPECT_EQ(io2.Devices.DeviceTable[15].RxStub, -1);
    EXPECT_EQ(io2.Devices.DeviceTable[0].TxStub, 63);
    EXPECT_EQ(tuart2.Channels[0].SensInterrupt, 19);
    EXPECT_EQ(tuart2.Channels[1].SensInterrupt, 26);
    EXPECT_EQ(m2.Ints.InterruptStubs[5].AckMode(), AckDuringReti);
    EXPECT_EQ(m2.Ints.InterruptStubs[5].Vector, 0xCF);
    EXPECT_EQ(m2.Ints.InterruptStubs[0].AckMode(), AckDuringIntAck);
    EXPECT_EQ(m2.Ints.InterruptStubs[0].Vector, 0x66);
}

}  // namespace
}  // namespace navo::testing
