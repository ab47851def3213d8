#include "devices/serial_console.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <filesystem>
#include <thread>

#include "device_fixture.h"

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
};

TEST_F(SerialTest, DefaultsAndAMissingPort) {
    SerialConsole com(m, dev, kDevice);
    dev.ConsoleTypes[kDevice] = ConsoleComPort;
    dev.AttachConsole(kDevice, ConsoleComPort, &com);
    host.WriteSetting("Serial3", "PortName", "/nonexistent/tty");
    com.Load();
    EXPECT_EQ(com.Settings.Text(), "9600,n,8,1");
    EXPECT_EQ(com.CommPort, 4);
    EXPECT_EQ(com.Caption(), " DEV3 - Serial3 - COM4");
    EXPECT_EQ(com.OpenCloseCaption(), "Open Serial 3 - COM4");
    com.OutPutByte('x');
    EXPECT_FALSE(TxPending());
    com.OpenClose();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Invalid Port - COM4");
    EXPECT_EQ(host.Boxes[0].Title, "Port Error");
    EXPECT_NE(com.Log().find("Openning Port"), std::string::npos);
    EXPECT_NE(com.Log().find("Port is Closed"), std::string::npos);
    EXPECT_FALSE(TxPending());
    EXPECT_EQ(com.InputByte(), 0);

    host.WriteSetting("Serial3", "Settings", "9600,n,8,1.5");
    SerialConsole refused(m, dev, kDevice);
    refused.Load();
    EXPECT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(refused.Settings.Text(), "9600,n,8,1");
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

// Two linked ptys from socat: the device's port on one end, the test on the other.
TEST_F(SerialTest, BytesBothWaysThroughAPtyPair) {
    const std::string dir = ScratchDir();
    QProcess socat;
    socat.start("socat", {"pty,raw,echo=0,link=" + QString::fromStdString(dir + "/A"),
                          "pty,raw,echo=0,link=" + QString::fromStdString(dir + "/B")});
    ASSERT_TRUE(socat.waitForStarted(5000));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(dir + "/A") && std::filesystem::exists(dir + "/B"); }));

    host.WriteSetting("Serial3", "PortName", dir + "/A");
    SerialConsole com(m, dev, kDevice);
    dev.ConsoleTypes[kDevice] = ConsoleComPort;
    dev.AttachConsole(kDevice, ConsoleComPort, &com);
    com.Load();
    com.OpenClose();
    ASSERT_TRUE(com.PortOpen()) << com.Log();
    EXPECT_TRUE(TxPending());
    EXPECT_TRUE(host.Boxes.empty());  // a pty has no modem lines: lamps off, no box

    QSerialPort other;
    other.setPortName(QString::fromStdString(dir + "/B"));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    other.write("XY");
    ASSERT_TRUE(PumpUntil([&] { return RxPending(); }));
    // Both bytes in: they may arrive one at a time.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(com.InputByte(), 'X');
    EXPECT_TRUE(RxPending());
    EXPECT_EQ(com.InputByte(), 'Y');
    EXPECT_FALSE(RxPending());
    EXPECT_EQ(com.InputByte(), 'Y');  // nothing new: the last byte again
    EXPECT_FALSE(RxPending());

    com.OutPutByte('Q');
    EXPECT_FALSE(TxPending());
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
    socat.terminate();
    socat.waitForFinished(3000);
}

}  // namespace
}  // namespace navo::testing
