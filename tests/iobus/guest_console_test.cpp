// A guest program on the native map talks to a console device on device 0: it writes
// "HI" through the data port, waiting on the status port's output-ready bit, then reads
// two bytes, waiting on the input-ready bit, through the whole machine (run loop, Z80
// executor, port bus, device layer).

#include "system_fixture.h"

namespace navo::testing {
namespace {

constexpr uint16_t kEnd = 0x0128;
constexpr uint16_t kBuffer = 0x0150;

// Output polls "IN A,(21h); AND outMask; JR Z,wait"; input polls with `inMask` and
// `inWait` (28h JR Z when the bit is set for ready, 20h JR NZ when it is clear).
std::vector<uint8_t> Program(uint8_t outMask, uint8_t inMask, uint8_t inWait) {
    return {
        0x21, 0x40, 0x01,        // 0100 LD HL,0140h
        0xDB, 0x21,              // 0103 IN A,(21h)
        0xE6, outMask,           // 0105 AND outMask
        0x28, 0xFA,              // 0107 JR Z,0103h
        0x7E,                    // 0109 LD A,(HL)
        0xB7,                    // 010A OR A
        0x28, 0x05,              // 010B JR Z,0112h
        0xD3, 0x20,              // 010D OUT (20h),A
        0x23,                    // 010F INC HL
        0x18, 0xF1,              // 0110 JR 0103h
        0x21, 0x50, 0x01,        // 0112 LD HL,0150h
        0x06, 0x02,              // 0115 LD B,2
        0xDB, 0x21,              // 0117 IN A,(21h)
        0xE6, inMask,            // 0119 AND inMask
        inWait, 0xFA,            // 011B JR Z/NZ,0117h
        0xDB, 0x20,              // 011D IN A,(20h)
        0x77,                    // 011F LD (HL),A
        0x23,                    // 0120 INC HL
        0x10, 0xF4,              // 0121 DJNZ 0117h
        0xDB, 0x21,              // 0123 IN A,(21h)
        0x32, 0x52, 0x01,        // 0125 LD (0152h),A
        0x76,                    // 0128 HALT
    };
}

struct ConsoleCase {
    const char* Name;
    uint8_t OutMask, InMask, InWait;
    DeviceRecord Record;       // masks and inversion of device 0
    const char* WindowGets;    // what the console receives for "HI"
    const char* GuestReads;    // what the guest reads for "ok"
    uint8_t FinalStatus;       // status after the reads: input empty, output ready
};

void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.Name; }

DeviceRecord WithDefaults() { return DeviceRecord{}; }
DeviceRecord Inverted() {
    DeviceRecord r;
    r.InInvert = 0x20;
    r.OutInvert = 0x20;
    r.InputReadyMask = 0xFE;  // bit 0 clear when input is ready
    r.InputReadyValue = 0x00;
    r.OutputReadyMask = 0x7F;  // bit 7 set when output is ready
    r.OutputReadyValue = 0x80;
    return r;
}

class GuestConsoleTest : public SystemTest, public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(GuestConsoleTest, WritesHiAndReadsTheOfferedInput) {
    const ConsoleCase& c = GetParam();
    TestConsoleFactory factory(io);
    io.Devices.ConsoleWindows = &factory;
    io.Devices.ConsoleTypes[0] = ConsoleTTY;
    sys.InitMachine();
    io.Router.SelectIOMap(IOMapNavo);
    const int16_t rx = io.Devices.DeviceTable[0].RxStub, tx = io.Devices.DeviceTable[0].TxStub;
    io.Devices.DeviceTable[0] = c.Record;
    io.Devices.DeviceTable[0].RxStub = rx;
    io.Devices.DeviceTable[0].TxStub = tx;
    TestConsole& console = *factory.Window(ConsoleTTY, 0);

    const std::vector<uint8_t> program = Program(c.OutMask, c.InMask, c.InWait);
    for (size_t i = 0; i < program.size(); ++i) m.Mem.At(0x0100 + i, 0) = program[i];
    for (int i = 0; i < 3; ++i) m.Mem.At(0x0140 + i, 0) = "HI"[i];
    m.Cpu.RegPC = 0x0100;

    // The input arrives only once the guest has written everything: it has to wait.
    int pollsBeforeInput = 0;
    host.OnYield = [&] {
        if (console.Output.size() < 2) return;
        if (console.Input.empty() && console.Last == 0 && pollsBeforeInput++ == 20) console.Offer("ok");
    };
    m.Points.BreakPoint[0] = {kEnd, true};
    m.Run.BreakPointsEnabled = true;
    m.Run.DebugChecks = true;
    m.Run.Running = true;
    RunWhileRunning(m, 100000);

    EXPECT_EQ(host.StatusText(), "Break BP0 @ 0/0128");
    EXPECT_EQ(console.Output, c.WindowGets);
    EXPECT_GT(pollsBeforeInput, 20);
    EXPECT_EQ(m.Mem.At(kBuffer, 0), c.GuestReads[0]);
    EXPECT_EQ(m.Mem.At(kBuffer + 1, 0), c.GuestReads[1]);
    EXPECT_EQ(m.Mem.At(kBuffer + 2, 0), c.FinalStatus);
}

INSTANTIATE_TEST_SUITE_P(
    NativeMap, GuestConsoleTest,
    ::testing::Values(ConsoleCase{"Defaults", 0x01, 0x02, 0x28, WithDefaults(), "HI", "ok", 0x01},
                      ConsoleCase{"InvertedMasks", 0x80, 0x01, 0x20, Inverted(), "hi", "OK", 0x81}),
    [](const ::testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace navo::testing
