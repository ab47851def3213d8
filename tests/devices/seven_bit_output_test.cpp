// 7-bit output through the port bus: the printer, the spooler and the cassette tape clear
// bit 7 of the bus's own byte, so the I/O watch point after the device sees what the
// device took; in 8-bit mode both see the byte the guest wrote.

#include <functional>

#include "device_fixture.h"
#include "fake_printers.h"
#include "devices/cassette_tape.h"
#include "devices/printer_console.h"
#include "devices/spooler_console.h"
#include "iobus/io_boards.h"

namespace navo::testing {
namespace {

class SevenBitOutputTest : public DeviceTest {
protected:
    SevenBitOutputTest() : boards(m, io) {
        boards.Attach();
        m.Run.IOPointsEnabled = true;
    }
    // The guest writes C1h to the port, watched by a plain output point.
    void GuestWritesC1(uint8_t port) {
        m.Points.IOPoint[0] = {.Port = port, .OutEnable = true};
        m.Run.Running = true;
        io.Router.OutPort(port, 0xC1);
    }
    IoBoards boards;
};

TEST_F(SevenBitOutputTest, TheDeviceAndTheBusSeeTheSameByte) {
    const std::string dir = ScratchDir();
    struct Case {
        const char* Name;
        uint8_t Port;
        // Sets the device up in 7- or 8-bit mode, runs the write, answers what the device took.
        std::function<std::string(bool ascii, const std::function<void()>& write)> Run;
    };
    const Case cases[] = {
        {"printer", 0x2C,
         [&](bool ascii, const std::function<void()>& write) {
             PrinterConsole lpt(m, dev, kDevice);
             dev.ConsoleTypes[kDevice] = ConsolePrinter;
             dev.AttachConsole(kDevice, ConsolePrinter, &lpt);
             lpt.Load();
             lpt.Line.SetASCII(ascii);
             write();
             dev.DetachConsole(&lpt);
             return lpt.PageText();
         }},
        {"spooler", 0x2C,
         [&](bool ascii, const std::function<void()>& write) {
             FakePrinters printers;
             SpoolerConsole spl(m, dev, kDevice, printers);
             dev.ConsoleTypes[kDevice] = ConsoleSpooler;
             dev.AttachConsole(kDevice, ConsoleSpooler, &spl);
             spl.Load();
             spl.Line.SetASCII(ascii);
             spl.SetFileName(dir + "/spool.prn");
             spl.SelectDestination(SpoolToFile);
             spl.Command();  // open
             write();
             spl.Command();  // close
             dev.DetachConsole(&spl);
             return FileText(dir + "/spool.prn");
         }},
        {"cassette tape", 0x07,
         [&](bool ascii, const std::function<void()>& write) {
             CassetteTape tape(host);
             boards.RealHard.Cassette = &tape;
             io.Router.OutPortRemap[0x07] = {0x07, IOMapRealHardware};
             tape.Load();
             tape.Line.SetASCII(ascii);
             tape.NewTape(dir + "/tape.cas");
             write();
             tape.UnloadTape();
             boards.RealHard.Cassette = nullptr;
             return FileText(dir + "/tape.cas");
         }},
    };
    for (const Case& c : cases) {
        for (const bool ascii : {true, false}) {
            host.StatusHistory.clear();
            const std::string took = c.Run(ascii, [&] { GuestWritesC1(c.Port); });
            EXPECT_EQ(took, ascii ? "A" : "\xc1") << c.Name << (ascii ? " 7-bit" : " 8-bit");
            const std::string seen = ascii ? "=41 " : "=C1 ";
            ASSERT_EQ(host.StatusHistory.size(), 1u) << c.Name;
            EXPECT_NE(host.StatusHistory[0].find(seen), std::string::npos)
                << c.Name << (ascii ? " 7-bit: " : " 8-bit: ") << host.StatusHistory[0];
        }
    }
}

}  // namespace
}  // namespace navo::testing
