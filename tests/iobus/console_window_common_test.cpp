// What all console device windows share: the parity of 7-bit input, caption and section
// names, the device handed back on unload, and window positions kept in twips and
// written only in the normal state.

#include "iobus/console_window_common.h"

#include "io_fixture.h"

namespace navo::testing {
namespace {

// Checks the helpers that console windows share, first as plain functions and then against a test
// I/O system and a test host. The plain tests compare return values only. The fixture tests change
// the device table or the stored settings and look at what the next call makes of them. The
// section name ties saving to loading: values written under LPT2 or NET5 are read back under the
// same name.
TEST(ConsoleWindowCommon, ParityOfSevenBitInput) {
    struct Case {
        bool Ascii;
        int Parity;
        uint8_t In, Out;
    };
    // Bit 7 is the filler: parity 2 makes the number of one bits even and 3 makes it odd. 0x41 has
    // two ones, so 2 leaves it alone and 3 gives 0xC1. Parity 0 clears bit 7, 1 sets it, and a
    // number outside 0 to 3 gives 0x00. With Ascii false the byte passes unchanged, whatever the
    // parity.
    const Case cases[] = {
        {true, 2, 0x41, 0x41}, {true, 2, 0x43, 0xC3}, {true, 3, 0x41, 0xC1}, {true, 3, 0x43, 0x43},
        {true, 0, 0xC1, 0x41}, {true, 1, 0x41, 0xC1}, {true, 4, 0x41, 0x00}, {true, -1, 0x41, 0x00},
        {false, 3, 0xC3, 0xC3}, {false, 9, 0x00, 0x00},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyParity(c.In, c.Ascii, c.Parity), c.Out) << int(c.In) << "/" << c.Parity;
    EXPECT_EQ(ParityMenuItem(3), 3);
    EXPECT_EQ(ParityMenuItem(5), -1);
}

TEST(ConsoleWindowCommon, CaptionAndSection) {
    // The space after the system name stays even when the name is empty.
    EXPECT_EQ(ConsoleWindowCaption("", 3, "TTY"), " DEV3 - TTY");
    EXPECT_EQ(ConsoleWindowCaption("LAB", 12, "LPT"), "LAB DEV12 - LPT");
    EXPECT_EQ(ConsoleSettingsSection("Serial", 0), "Serial0");
}

class ConsoleWindowCommonTest : public IoTest {};

TEST_F(ConsoleWindowCommonTest, UnloadHandsBackOnlyItsOwnType) {
    io.Devices.ConsoleTypes[4] = ConsolePrinter;
    ReleaseConsoleDevice(io.Devices, 4, ConsoleTTY);  // the assignment gave the device another kind
    EXPECT_EQ(io.Devices.ConsoleTypes[4], ConsolePrinter);
    ReleaseConsoleDevice(io.Devices, 4, ConsolePrinter);
    EXPECT_EQ(io.Devices.ConsoleTypes[4], ConsoleGeneric);
    ReleaseConsoleDevice(io.Devices, 16, ConsolePrinter);  // no such device: nothing
}

TEST_F(ConsoleWindowCommonTest, RunShowsTheActiveTerminalOnly) {
    TestConsoleFactory factory(io);
    for (const auto& [device, type] : {std::pair{2, ConsoleCRT}, std::pair{5, ConsoleTTY}, std::pair{6, ConsolePrinter}}) {
        io.Devices.ConsoleTypes[device] = type;
        io.Devices.AttachConsole(device, type, factory.ConsoleWindow(type, device));
    }
    // Device 7 has no window and 16 is past the last device, so both calls must simply return.
    for (int active : {2, 5, 6, 7, 16}) {
        io.Devices.ActiveConsole = static_cast<int16_t>(active);
        ShowActiveConsole(io.Devices);
    }
    EXPECT_EQ(factory.Window(ConsoleCRT, 2)->Shows, 1);
    EXPECT_EQ(factory.Window(ConsoleTTY, 5)->Shows, 1);
    EXPECT_EQ(factory.Window(ConsolePrinter, 6)->Shows, 0);  // not a terminal
    // The window is still attached here, so the device's current type alone has to keep it from
    // being shown a second time.
    io.Devices.ConsoleTypes[2] = ConsoleGeneric;  // its window was closed
    io.Devices.ActiveConsole = 2;
    ShowActiveConsole(io.Devices);
    EXPECT_EQ(factory.Window(ConsoleCRT, 2)->Shows, 1);
}

TEST_F(ConsoleWindowCommonTest, PlacementInTwipsOnlyInTheNormalState) {
    const WindowPlacement normal{1500, 3000, 9000, 6000, 0};
    SaveWindowPlacement(host, "LPT2", normal, true);
    // State 2 is stored, but the four small numbers must not replace the normal position saved
    // just before.
    SaveWindowPlacement(host, "LPT2", {15, 15, 150, 150, 2}, true);  // closed maximised
    EXPECT_EQ(host.ReadSetting("LPT2", "WindowState", ""), "2");
    EXPECT_EQ(host.ReadSetting("LPT2", "Top", ""), "1500");
    // The fallback is an empty placement, so the four numbers checked below can only come from the
    // settings.
    const WindowPlacement read = ReadWindowPlacement(host, "LPT2", {}, true);
    EXPECT_EQ(read.Top, 1500);
    EXPECT_EQ(read.Left, 3000);
    EXPECT_EQ(read.Width, 9000);
    EXPECT_EQ(read.Height, 6000);
    EXPECT_EQ(read.State, 2);

    host.WriteSetting("SPL1", "Top", "1234.6");
    host.WriteSetting("SPL1", "Left", "left");
    const WindowPlacement current{10, 20, 30, 40, 0};
    const WindowPlacement spooler = ReadWindowPlacement(host, "SPL1", current, false);
    EXPECT_EQ(spooler.Top, 1235);
    EXPECT_EQ(spooler.Left, 20);  // not a number: the current value
    EXPECT_EQ(spooler.Width, 30);  // size not read
}

TEST_F(ConsoleWindowCommonTest, LineSettingsPersist) {
    ConsoleLineSettings line;
    line.SetASCII(true);
    line.SetParity(3);
    line.Save(host, "NET5");
    ConsoleLineSettings back;
    back.Load(host, "NET5");
    EXPECT_TRUE(back.Ascii);
    EXPECT_EQ(back.Parity, 3);
    EXPECT_EQ(back.Apply(0x41), 0xC1);
    EXPECT_EQ(host.ReadSetting("NET5", "Ascii", ""), "True");
}

}  // namespace
}  // namespace navo::testing
