#include "devices/serial_console.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSerialPort>
#include <filesystem>
#include <thread>

#include "device_fixture.h"
#include "devices/serial_properties.h"

namespace navo::testing {
namespace {


TEST(SerialSettings, StoredStringsTakenApartByCommas) {
    struct Case {
        std::string text;
        bool ok;
        std::string back;
    };
    const Case cases[] = {
        {"9600,n,8,1", true, "9600,n,8,1"},
        {"115200,E,7,2", true, "115200,e,7,2"},
        {" 300 , o , 5 , 1 ", true, "300,o,5,1"},
        {"9600,n,8,1.5", false, ""},  // the host has no 1.5 stop bits
        {"9600,n,4,1", false, ""},
        {"9600,,8,1", false, ""},
        {"9600,n,8", false, ""},
        {"9600,x,8,1", false, ""},
        {"fast,n,8,1", false, ""},
        {"9600,n,8,1,1", false, ""},
    };
    for (const Case& c : cases) {
        const auto line = ParseSerialSettings(c.text);
        EXPECT_EQ(line.has_value(), c.ok) << c.text;
        if (line) {
            EXPECT_EQ(line->Text(), c.back);
        }
    }
}

class SerialTest : public DeviceTest {
protected:
    SerialTest() { host.OnYield = [] { QCoreApplication::processEvents(); }; }
    std::string Stored(const char* key) { return host.ReadSetting("Serial3", key, "(none)"); }
    // The console serving the device as its window would, with its port at `path`.
    void LoadOnPort(SerialConsole& com, const std::string& path) {
        host.WriteSetting("Serial3", "PortName", path);
        dev.ConsoleTypes[kDevice] = ConsoleComPort;
        dev.AttachConsole(kDevice, ConsoleComPort, &com);
        com.Load();
    }
};

// Counters and modem lines as a test sets them, for any port.
struct FakeLines : SerialLineSource {
    std::optional<SerialCounters> Counters(int) override { return counters; }
    std::optional<ModemLines> Lines(int) override { return lines; }
    bool SettingsReadable(int) override { return readable; }
    bool HungUp(int) override { return hungUp; }
    std::optional<SerialCounters> counters = SerialCounters{};
    std::optional<ModemLines> lines = ModemLines{};
    bool readable = true;
    bool hungUp = false;
};

TEST_F(SerialTest, CountersAndLinesBecomeThePortsEvents) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SerialConsole com(m, dev, kDevice);
    FakeLines fake;
    fake.counters = SerialCounters{5, 5, 5, 5, 5};  // errors before the open are not reported
    fake.lines = ModemLines{true, false, false, false};
    com.SetLineSource(fake);
    LoadOnPort(com, pty.A);
    com.OpenClose();
    ASSERT_TRUE(com.PortOpen()) << com.Log();
    com.PollLines();
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_TRUE(com.Cts);

    struct Case {
        uint32_t SerialCounters::*counter;
        const char* text;
    };
    const Case errors[] = {
        {&SerialCounters::Frame, "Framing Error"},       {&SerialCounters::Parity, "Parity Error"},
        {&SerialCounters::Overrun, "Overrun Error"},     {&SerialCounters::Break, "Break Received"},
        {&SerialCounters::BufferOverrun, "Receive Buffer Overflow"},
    };
    for (const Case& c : errors) {
        host.Boxes.clear();
        (*fake.counters).*c.counter += 1;
        com.PollLines();
        ASSERT_EQ(host.Boxes.size(), 1u) << c.text;
        EXPECT_EQ(host.Boxes[0].Text, c.text);
        EXPECT_EQ(host.Boxes[0].Title, "Click Cancel to quit, OK to ignore.");
        EXPECT_EQ(com.Log().substr(com.Log().size() - std::string(c.text).size() - 4), std::string("\r\n+ ") + c.text);
        EXPECT_NE(com.Log().rfind(" - ERROR\r\n+ "), std::string::npos);
        EXPECT_TRUE(com.PortOpen());  // OK: ignored
    }
    host.Boxes.clear();
    com.PollLines();
    EXPECT_TRUE(host.Boxes.empty());  // reported once

    // Line events are logged only in debug mode; the lamps follow either way.
    const std::string quiet = com.Log();
    fake.lines = ModemLines{false, true, false, true};
    com.PollLines();
    EXPECT_EQ(com.Log(), quiet);
    EXPECT_FALSE(com.Cts);
    EXPECT_TRUE(com.Dsr);
    com.ComDebug = true;
    fake.lines = ModemLines{false, true, true, false};
    com.PollLines();
    fake.lines = ModemLines{false, true, true, true};
    com.PollLines();
    EXPECT_NE(com.Log().find(" - EVENT\r\n+ CD Changed"), std::string::npos);
    EXPECT_NE(com.Log().find(" - EVENT\r\n+ Phone is Ringing"), std::string::npos);
    EXPECT_TRUE(com.Cd);
    EXPECT_TRUE(host.Boxes.empty());

    // Without lines (a pty's own answer) the lamps go off and nothing is reported.
    fake.lines.reset();
    fake.counters.reset();
    com.PollLines();
    EXPECT_FALSE(com.Cts || com.Dsr || com.Cd);
    EXPECT_TRUE(host.Boxes.empty());

    // Cancel closes the port as the Port menu would.
    fake.readable = false;
    host.NextMessageAnswer = MsgResult::Cancel;
    com.PollLines();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Error retrieving DCB");
    EXPECT_FALSE(com.PortOpen());
    EXPECT_NE(com.Log().find("Closed Port\r\n+ Event Error - User Choice"), std::string::npos);
    EXPECT_TRUE(com.InputModeItemsEnabled);
    EXPECT_FALSE(TxPending());
    com.Unload();
}

// A host whose message boxes run events while they are open, as a modal box's own loop
// does.
struct BoxLoopHost : FakePlatform {
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon icon) override {
        const MsgResult answer = FakePlatform::MessageBox(text, title, buttons, icon);
        if (InBox) InBox();
        return answer;
    }
    std::function<void()> InBox;
};

// A serial port on end A of a pty pair, its boxes answered by the host.
class SerialBoxes : public ::testing::Test {
protected:
    // The port loaded and opened.
    void OpenOnPty() {
        ASSERT_TRUE(pty.Ready());
        host.WriteSetting("Serial3", "PortName", pty.A);
        com.Load();
        com.OpenClose();
        ASSERT_TRUE(com.PortOpen()) << com.Log();
    }
    BoxLoopHost host;
    Machine m{host};
    IoSystem io{m};
    PtyPair pty{ScratchDir()};
    SerialConsole com{m, io.Devices, 3};
};

// A failure brings its events in a burst (a port that went away gives read errors, then
// its settings cannot be read): the first gets the box, and those that come while it is
// open go to the log, not to boxes of their own.
TEST_F(SerialBoxes, EventsWhileAnEventBoxIsOpenGoToTheLog) {
    FakeLines fake;
    com.SetLineSource(fake);
    ASSERT_NO_FATAL_FAILURE(OpenOnPty());
    int boxesOpen = 0;
    host.InBox = [&] {
        if (++boxesOpen == 1) {
            fake.counters->Parity += 1;
            fake.readable = false;
            com.PollLines();  // the poll timer, inside the box
        }
        --boxesOpen;
    };
    fake.counters->Frame += 1;
    com.PollLines();
    ASSERT_EQ(host.Boxes.size(), 1u) << com.Log();
    EXPECT_EQ(host.Boxes[0].Text, "Framing Error");
    const std::string& log = com.Log();
    const auto frame = log.find("+ Framing Error"), parity = log.find("+ Parity Error"),
               dcb = log.find("+ Error retrieving DCB");
    EXPECT_NE(dcb, std::string::npos) << log;
    EXPECT_TRUE(frame < parity && parity < dcb) << log;
    EXPECT_TRUE(com.PortOpen());  // OK: ignored

    // Once the box is gone, the next event has its own again.
    fake.counters->Overrun += 1;
    com.PollLines();
    ASSERT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(host.Boxes[1].Text, "Overrun Error");

    // The peer goes away while an event's box is open: the port closes at once, which the
    // log says then (not as the user's choice), the errors of its going stay in the log,
    // and once that box is answered a box says the port was closed.
    std::vector<std::string> logInBox;
    host.InBox = [&] {
        if (logInBox.empty()) {
            com.SetLineSource(HostSerialLines());
            pty.socat.terminate();
            PumpUntil([&] { return !com.PortOpen(); });
        }
        logInBox.push_back(com.Log());
    };
    fake.counters->Break += 1;
    com.PollLines();
    EXPECT_FALSE(com.PortOpen()) << com.Log();
    ASSERT_EQ(host.Boxes.size(), 4u) << com.Log();
    EXPECT_EQ(host.Boxes[2].Text, "Break Received");
    EXPECT_EQ(host.Boxes[2].Title, "Click Cancel to quit, OK to ignore.");
    EXPECT_EQ(host.Boxes[3].Title, "Port Error");
    EXPECT_EQ(host.Boxes[3].Text, "The port was closed: it has gone away - COM4 - " + pty.A);
    ASSERT_EQ(logInBox.size(), 2u);
    EXPECT_NE(logInBox[0].find("Closed Port\r\n+ Event Error - Port Gone"), std::string::npos) << logInBox[0];
    EXPECT_EQ(com.Log().find("User Choice"), std::string::npos) << com.Log();
    ASSERT_EQ(host.Failures.size(), 1u) << com.Log();  // takes no more: a run without a user ends
    EXPECT_EQ(host.Failures[0].Device, "the serial port of device 3");
    EXPECT_TRUE(host.Failures[0].TakesNoMore);
    com.Unload();
}

// A port that goes away while the guest writes: the port is closed by its going, which
// the log says with the errors that came with it; the user sees one box, "Port Error", and
// no choice of the user's is claimed. Its boxes run the event loop as a modal box does.
TEST_F(SerialBoxes, APortThatWentAwayIsClosedByItsGoing) {
    ASSERT_NO_FATAL_FAILURE(OpenOnPty());
    host.InBox = [&] { PumpUntil([] { return false; }, 300); };
    pty.socat.terminate();
    EXPECT_TRUE(PumpUntil(
        [&] {
            uint8_t b = 'x';
            com.OutPutByte(b);
            return !com.PortOpen();
        }))
        << com.Log();
    PumpUntil([] { return false; }, 300);  // what else the going brings
    std::string boxes;
    for (const auto& box : host.Boxes) boxes += box.Title + ": " + box.Text + "\n";
    ASSERT_EQ(host.Boxes.size(), 1u) << boxes << com.Log();
    EXPECT_EQ(host.Boxes[0].Title, "Port Error");
    EXPECT_EQ(host.Boxes[0].Text, "The port was closed: it has gone away - COM4 - " + pty.A);
    // The errors of its going are in the log, before the close they brought.
    const std::size_t error = com.Log().find("- ERROR\r\n+ "), closed = com.Log().find("Closed Port\r\n+ Event Error - Port Gone");
    EXPECT_NE(closed, std::string::npos) << com.Log();
    EXPECT_LT(error, closed) << com.Log();
    EXPECT_EQ(com.Log().find("User Choice"), std::string::npos) << com.Log();
    com.Unload();
}

// The bytes the guest wrote leave before the port closes (Port menu, the window unloading),
// also when they are more than the pty pair holds and the peer reads them slowly, so the
// close waits for the peer again and again; what cannot leave within the wait is lost,
// logged and counted.
TEST_F(SerialTest, ClosingLetsTheWrittenBytesLeaveFirst) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SerialConsole com(m, dev, kDevice);
    LoadOnPort(com, pty.A);
    SlowPeer peer(pty.B);
    ASSERT_TRUE(peer.Open());
    // No event loop between the writes and the close: what the pty does not take at once
    // still waits in the port.
    const auto write = [&](const std::string& bytes) {
        for (char c : bytes) {
            uint8_t b = static_cast<uint8_t>(c);
            com.OutPutByte(b);
        }
    };
    std::string block;
    for (int i = 0; i < 65536; ++i) block.push_back(static_cast<char>(i));

    com.OpenClose();
    ASSERT_TRUE(com.PortOpen()) << com.Log();
    write(block);
    com.OpenClose();  // Port menu: close
    EXPECT_FALSE(com.PortOpen());
    EXPECT_TRUE(host.Failures.empty()) << com.Log();
    std::string got = peer.Received(block.size());
    EXPECT_EQ(got.size(), block.size());
    EXPECT_TRUE(got == block);
    com.OpenClose();
    write("X");
    com.Unload();
    got = peer.Received(block.size() + 1);
    EXPECT_EQ(got.size(), block.size() + 1);
    EXPECT_TRUE(got == block + "X");
    EXPECT_TRUE(host.Failures.empty());
    EXPECT_EQ(com.Log().find("lost"), std::string::npos) << com.Log();

    com.Load();
    com.CloseDrainMs = 0;  // no time to leave
    com.OpenClose();
    // A byte waits in the port only once the host takes no more (a byte the pty takes at once
    // has left): the first it refuses, then two more behind it.
    for (int i = 0; i < (64 << 20) && !com.OutputDrains(); ++i) write("x");
    ASSERT_TRUE(com.OutputDrains());
    write("bc");
    com.OpenClose();
    ASSERT_EQ(host.Failures.size(), 1u);  // the lost bytes are a failed output, told once
    EXPECT_EQ(host.Failures[0].Device, "the serial port of device 3");
    EXPECT_FALSE(host.Failures[0].TakesNoMore);
    EXPECT_NE(com.Log().find("ERROR\r\n+ 3 bytes lost: not sent before the port closed"), std::string::npos)
        << com.Log();
    EXPECT_TRUE(host.Boxes.empty());
    com.Unload();
}

TEST_F(SerialTest, EndOfFileCharacterInTheReceivedData) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SerialConsole com(m, dev, kDevice);
    LoadOnPort(com, pty.A);  // the host's own source: a pty has no counters and no lines
    com.OpenClose();
    ASSERT_TRUE(com.PortOpen()) << com.Log();
    com.ComDebug = true;
    QSerialPort other;
    other.setPortName(QString::fromStdString(pty.B));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    const auto eofs = [&] {
        std::size_t n = 0;
        for (std::size_t at = com.Log().find("EOF Detected"); at != std::string::npos;
             at = com.Log().find("EOF Detected", at + 1))
            ++n;
        return n;
    };
    other.write("AB");
    ASSERT_TRUE(PumpUntil([&] { return RxPending(); }));
    EXPECT_EQ(eofs(), 0u);
    other.write("C\x1a");
    ASSERT_TRUE(PumpUntil([&] { return eofs() == 1; })) << com.Log();
    std::string got;
    ASSERT_TRUE(PumpUntil([&] {
        while (RxPending()) got.push_back(static_cast<char>(com.InputByte()));
        return got.size() >= 4;
    }));
    EXPECT_EQ(got, "ABC\x1a");
    other.write("D");  // the EOF already seen is not reported again
    ASSERT_TRUE(PumpUntil([&] { return RxPending(); }));
    EXPECT_EQ(com.InputByte(), 'D');
    EXPECT_EQ(eofs(), 1u);
    EXPECT_TRUE(host.Boxes.empty());
    com.Unload();
    other.close();
}

TEST_F(SerialTest, DefaultsAndAMissingPort) {
    SerialConsole com(m, dev, kDevice);
    dev.ConsoleTypes[kDevice] = ConsoleComPort;
    dev.AttachConsole(kDevice, ConsoleComPort, &com);
    host.WriteSetting("Serial3", "PortName", "/nonexistent/tty");
    com.Load();
    EXPECT_EQ(com.Settings.Text(), "9600,n,8,1");
    EXPECT_EQ(com.CommPort, 4);
    // The port's number as the texts have it, then the path really used.
    EXPECT_EQ(com.Caption(), " DEV3 - Serial3 - COM4 - /nonexistent/tty");
    EXPECT_EQ(com.OpenCloseCaption(), "Open Serial 3 - COM4 - /nonexistent/tty");
    EXPECT_EQ(com.StatusLine(), "COM 4 - 9600,n,8,1 - /nonexistent/tty");
    uint8_t x = 'x';
    com.OutPutByte(x);
    EXPECT_FALSE(TxPending());
    com.OpenClose();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Invalid Port - COM4 - /nonexistent/tty");
    EXPECT_EQ(host.Boxes[0].Title, "Port Error");
    EXPECT_NE(com.Log().find("Openning Port"), std::string::npos);
    EXPECT_NE(com.Log().find("Port is Closed"), std::string::npos);
    EXPECT_FALSE(TxPending());
    EXPECT_EQ(com.InputByte(), 0);
    EXPECT_FALSE(com.InputModeItemsEnabled);  // a failed open disables them too, until a close
    ASSERT_TRUE(com.SetCommPort(4, ""));  // no path: the port's number alone
    EXPECT_EQ(com.Caption(), " DEV3 - Serial3 - COM4");
    EXPECT_EQ(com.OpenCloseCaption(), "Open Serial 3 - COM4");
    EXPECT_EQ(com.StatusLine(), "COM 4 - 9600,n,8,1");

    host.WriteSetting("Serial3", "Settings", "9600,n,8,1.5");
    SerialConsole refused(m, dev, kDevice);
    refused.Load();
    EXPECT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(refused.Settings.Text(), "9600,n,8,1");
}

TEST_F(SerialTest, APortThatRefusesItsSettingsStaysClosed) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SerialConsole com(m, dev, kDevice);
    LoadOnPort(com, pty.A);
    struct Case {
        const char* what;
        void (*spoil)(SerialConsole&);
    };
    // A pty takes every line setting a host port may refuse, so the values are spoilt here.
    const Case cases[] = {
        {"settings", [](SerialConsole& c) { c.Settings.DataBits = 4; }},
        {"handshaking", [](SerialConsole& c) { c.Handshaking = 7; }},
    };
    for (const Case& c : cases) {
        SerialConsole& port = com;  // the one window, tried twice
        const SerialLine good = port.Settings;
        const int goodFlow = port.Handshaking;
        host.Boxes.clear();
        c.spoil(port);
        port.OpenClose();
        EXPECT_FALSE(port.PortOpen()) << c.what;
        ASSERT_EQ(host.Boxes.size(), 1u) << c.what;
        EXPECT_EQ(host.Boxes[0].Text, "Invalid Port - COM4 - " + pty.A);
        EXPECT_EQ(port.Log().substr(port.Log().size() - 14), "Port is Closed") << c.what;
        EXPECT_FALSE(TxPending()) << c.what;
        port.Settings = good;
        port.Handshaking = goodFlow;
    }
    com.OpenClose();
    EXPECT_TRUE(com.PortOpen()) << com.Log();  // with its own values it opens
    com.Unload();
}

TEST_F(SerialTest, StoredPortSettingsReadBackAndRefusals) {
    host.WriteSetting("Serial3", "Settings", "115200,E,7,2");
    host.WriteSetting("Serial3", "CommPort", "9");
    host.WriteSetting("Serial3", "Handshaking", "2");
    SerialConsole com(m, dev, kDevice);
    com.Load();
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(com.StatusLine(), "COM 9 - 115200,e,7,2");
    EXPECT_EQ(com.Handshaking, 2);

    host.WriteSetting("Serial3", "CommPort", "17");  // no such port number
    host.WriteSetting("Serial3", "Handshaking", "1");
    SerialConsole refused(m, dev, kDevice);
    refused.Load();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(refused.CommPort, 4);      // the default stays
    EXPECT_EQ(refused.Handshaking, 0);   // the keys after the failing one are not applied
}

TEST_F(SerialTest, BytesBothWaysThroughAPtyPair) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SerialConsole com(m, dev, kDevice);
    LoadOnPort(com, pty.A);
    com.OpenClose();
    ASSERT_TRUE(com.PortOpen()) << com.Log();
    EXPECT_TRUE(TxPending());
    EXPECT_TRUE(host.Boxes.empty());  // a pty has no modem lines: lamps off, no box

    QSerialPort other;
    other.setPortName(QString::fromStdString(pty.B));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    other.write("XY");
    ASSERT_TRUE(PumpUntil([&] { return RxPending(); }));
    // The bytes in turn, whether they arrive together or one at a time.
    EXPECT_EQ(com.InputByte(), 'X');
    EXPECT_TRUE(PumpUntil([&] { return RxPending(); }));
    EXPECT_EQ(com.InputByte(), 'Y');
    EXPECT_FALSE(RxPending());
    EXPECT_EQ(com.InputByte(), 'Y');  // nothing new: the last byte again
    EXPECT_FALSE(RxPending());

    uint8_t q = 'Q';
    com.OutPutByte(q);
    EXPECT_TRUE(TxPending());  // the pty took it at once: ready for the next byte at once
    std::string got;
    ASSERT_TRUE(PumpUntil([&] {
        got += other.readAll().toStdString();
        return !got.empty();
    }));
    EXPECT_EQ(got, "Q");
    ASSERT_TRUE(PumpUntil([&] {
        com.StatusByte();
        return TxPending();
    }));
    com.Unload();
    EXPECT_FALSE(com.PortOpen());
    EXPECT_EQ(dev.ConsoleTypes[kDevice], ConsoleGeneric);
    other.close();
}

TEST_F(SerialTest, InputModeTakesEffectAtTheNextOpen) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SerialConsole com(m, dev, kDevice);
    LoadOnPort(com, pty.A);
    EXPECT_EQ(com.InputModeChoice, SerialConsole::kInputText);
    EXPECT_EQ(com.InputMode, SerialConsole::kInputText);
    EXPECT_TRUE(com.InputModeItemsEnabled);

    com.SetInputModeMenu(SerialConsole::kInputBinary);
    EXPECT_EQ(com.InputMode, SerialConsole::kInputText);  // chosen, not yet in force
    com.OpenClose();
    ASSERT_TRUE(com.PortOpen()) << com.Log();
    EXPECT_EQ(com.InputMode, SerialConsole::kInputBinary);
    EXPECT_FALSE(com.InputModeItemsEnabled);

    QSerialPort other;
    other.setPortName(QString::fromStdString(pty.B));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<char>(i);
    auto receive = [&] {
        other.write(all.data(), static_cast<qint64>(all.size()));
        std::string got;
        PumpUntil([&] {
            while (RxPending()) got.push_back(static_cast<char>(com.InputByte()));
            return got.size() >= all.size();
        });
        return got;
    };
    EXPECT_EQ(receive(), all);

    com.SetInputModeMenu(SerialConsole::kInputText);
    EXPECT_EQ(com.InputMode, SerialConsole::kInputBinary);  // the open port keeps its mode
    com.OpenClose();
    EXPECT_TRUE(com.InputModeItemsEnabled);
    EXPECT_EQ(com.InputMode, SerialConsole::kInputBinary);
    com.OpenClose();
    ASSERT_TRUE(com.PortOpen()) << com.Log();
    EXPECT_EQ(com.InputMode, SerialConsole::kInputText);
    EXPECT_EQ(receive(), all);  // text mode: each character's Windows-1252 byte, the byte sent

    // The choice is not kept: a window loaded again starts in text mode.
    com.SetInputModeMenu(SerialConsole::kInputBinary);
    com.Unload();
    com.Load();
    EXPECT_EQ(com.InputModeChoice, SerialConsole::kInputText);
    EXPECT_EQ(com.InputMode, SerialConsole::kInputText);
    EXPECT_TRUE(com.InputModeItemsEnabled);
    other.close();
}

TEST_F(SerialTest, PropertiesSelectTheStoredValues) {
    struct Case {
        const char* settings;
        const char* port;
        const char* portName;
        ComPropertyChoices want;
    };
    const Case cases[] = {
        {"9600,n,8,1", "4", "", {"Com4", 6, 2, 4, 0, 0}},
        {"115200,O,7,2", "16", "", {"Com16", 13, 1, 3, 2, 0}},
        {"110,s,5,1", "1", "/dev/ttyUSB0", {"/dev/ttyUSB0", 0, 4, 1, 0, 0}},
        {"31250,m,6,2", "2", "", {"Com2", -1, 3, 2, 2, 0}},  // a speed the list lacks: none selected
    };
    for (const Case& c : cases) {
        host.WriteSetting("Serial3", "Settings", c.settings);
        host.WriteSetting("Serial3", "CommPort", c.port);
        host.WriteSetting("Serial3", "PortName", c.portName);
        host.WriteSetting("Serial3", "Handshaking", "2");
        SerialConsole com(m, dev, kDevice);
        com.Load();
        const ComPropertyChoices got = LoadPropertySettings(com);
        EXPECT_EQ(got.Port, c.want.Port) << c.settings;
        EXPECT_EQ(got.Speed, c.want.Speed) << c.settings;
        EXPECT_EQ(got.Parity, c.want.Parity) << c.settings;
        EXPECT_EQ(got.DataBits, c.want.DataBits) << c.settings;
        EXPECT_EQ(got.StopBits, c.want.StopBits) << c.settings;
        EXPECT_EQ(got.Flow, 2) << c.settings;
    }
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(SerialTest, PropertiesOkStoresWhatThePortTook) {
    host.WriteSetting("Serial3", "Settings", "2400,o,7,1");
    SerialConsole com(m, dev, kDevice);
    com.Load();
    ComPropertyChoices choices = LoadPropertySettings(com);
    EXPECT_EQ(ComSettingsText(choices), "2400,O,7,1");
    choices.Flow = 1;
    ASSERT_TRUE(ApplyComProperties(com, choices));
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(Stored("Settings"), "2400,o,7,1");  // as the port reads it back: lower case
    EXPECT_EQ(Stored("CommPort"), "4");
    EXPECT_EQ(Stored("Handshaking"), "1");
    SerialConsole again(m, dev, kDevice);
    again.Load();
    EXPECT_EQ(LoadPropertySettings(again).Parity, 1);  // still "Odd"

    // Refused choices: the error box, the port as it was, nothing stored.
    struct Refusal {
        const char* what;
        ComPropertyChoices choices;
        const char* box;
    };
    const Refusal refusals[] = {
        {"no parity", {"Com4", 6, -1, 4, 0, 0}, "Invalid property value: Settings 9600,,8,1"},
        {"4 data bits", {"Com4", 6, 2, 0, 0, 0}, "Invalid property value: Settings 9600,N,4,1"},
        {"1.5 stop bits", {"Com4", 6, 2, 4, 1, 0}, "Invalid property value: Settings 9600,N,8,1.5"},
        {"port 17", {"Com17", 6, 2, 4, 0, 0}, "Invalid Port Number Com17"},
        {"no port", {"", 6, 2, 4, 0, 0}, "Invalid Port Number"},
    };
    for (const Refusal& r : refusals) {
        host.Boxes.clear();
        EXPECT_FALSE(ApplyComProperties(com, r.choices)) << r.what;
        ASSERT_EQ(host.Boxes.size(), 1u) << r.what;
        EXPECT_EQ(host.Boxes[0].Text, r.box);
        EXPECT_EQ(host.Boxes[0].Title, "Navo");
        EXPECT_EQ(com.StatusLine(), "COM 4 - 2400,o,7,1") << r.what;
        EXPECT_EQ(Stored("Settings"), "2400,o,7,1") << r.what;
        EXPECT_EQ(Stored("Handshaking"), "1") << r.what;
    }
}

TEST_F(SerialTest, PropertiesOkMovesAnOpenPort) {
    PtyPair pty(ScratchDir());
    ASSERT_TRUE(pty.Ready());
    SerialConsole com(m, dev, kDevice);
    LoadOnPort(com, pty.A);
    com.OpenClose();
    ASSERT_TRUE(com.PortOpen()) << com.Log();
    const std::string log = com.Log();

    ComPropertyChoices choices = LoadPropertySettings(com);
    choices.Port = pty.B;
    ASSERT_TRUE(ApplyComProperties(com, choices));
    EXPECT_TRUE(com.PortOpen());  // reopened on the other end
    EXPECT_EQ(com.PortPath(), pty.B);
    EXPECT_EQ(Stored("PortName"), pty.B);
    EXPECT_TRUE(TxPending());
    EXPECT_EQ(com.Log(), log);  // OK writes nothing to the log

    choices.Port = "/nonexistent/tty";
    EXPECT_FALSE(ApplyComProperties(com, choices));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Invalid Port - COM4 - /nonexistent/tty");
    EXPECT_EQ(com.PortPath(), pty.B);  // the old port kept, closed
    EXPECT_FALSE(com.PortOpen());
    EXPECT_FALSE(TxPending());
    EXPECT_EQ(Stored("PortName"), pty.B);
    com.Unload();
}

}  // namespace
}  // namespace navo::testing
