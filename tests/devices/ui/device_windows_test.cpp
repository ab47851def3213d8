// What the printer, spooler and network-port windows share, each set up as machine reset
// sets it up: the caption, the first status, the I/O properties item reaching the device's
// dialog, the byte-size and parity items reaching the model and coming back from the
// settings, the stored place, and a close that hands the device back only while it still
// holds the window's kind.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <gtest/gtest.h>

#include "device_windows_fixture.h"

namespace navo::testing {
namespace {

struct Kind {
    int32_t Type;
    const char* ObjectName;
    const char* Caption;
    const char* Section;
    bool FirstTxReady;  // output ready right after the set-up
    const char* IOItem;
    const char* IOCaption;
    bool StoresSize;  // "Width" and "Height" besides "Top" and "Left"
    const char* ByteSizeCaption;
};

const Kind kKinds[] = {
    {ConsolePrinter, "formPrinter", " DEV3 - LPT", "LPT3", true, "mnuIOProps", "I/O Proprties ...", true,
     "ByteSize"},
    {ConsoleSpooler, "formSpooler", " DEV3 - Spooler", "SPL3", false, "mnuIOprops", "I/O Properties ...", false,
     "Byte Size"},
    {ConsoleNetPort, "formNetPort", " DEV3 - NET Server is stopped", "NET3", false, "mnuIOprops", "IO Properties ...",
     true, "Byte Size"},
};

class DeviceWindowsCommonTest : public DeviceWindowsTest {
protected:
    QMainWindow& Open(const Kind& k) {
        SetUpDevice(k.Type);
        return FindWindow<QMainWindow>(k.ObjectName);
    }
};

TEST_F(DeviceWindowsCommonTest, SetUpShowsTheWindowAndItsPropertiesItemReachesTheDevice) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.ObjectName);
        QMainWindow& w = Open(k);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle().toStdString(), k.Caption);
        EXPECT_EQ(io.Devices.ConsoleWindowOf(kDevice), windows.ConsoleWindow(k.Type, kDevice));
        EXPECT_EQ(TxPending(), k.FirstTxReady);
        EXPECT_FALSE(RxPending());

        QAction* ioProps = Item(w, k.IOItem);
        EXPECT_EQ(ioProps->text().toStdString(), k.IOCaption);
        props.Shown.clear();
        props.Edit = [](DevicePropsValues& v) { v.StatusValue = 0x5A; };
        ioProps->trigger();
        ASSERT_EQ(props.Shown.size(), 1u);
        EXPECT_EQ(props.Shown[0].Caption, "I/O Properties for Device 3");
        EXPECT_EQ(props.Shown[0].SettingsSection, "Console3");
        EXPECT_EQ(io.Devices.DeviceTable[kDevice].StatusValue, 0x5A);
        w.close();
    }
}

TEST_F(DeviceWindowsCommonTest, CloseHandsTheDeviceBackOnlyWhileItHoldsTheWindowsKind) {
    for (const Kind& k : kKinds) {
        for (const bool changedMeanwhile : {false, true}) {
            SCOPED_TRACE(std::string(k.ObjectName) + (changedMeanwhile ? " type changed" : " own type"));
            QMainWindow& w = Open(k);
            // The assignment dialog gave the device another kind while the window stayed open.
            if (changedMeanwhile) io.Devices.ConsoleTypes[kDevice] = ConsoleCRT;
            w.close();
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(io.Devices.ConsoleTypes[kDevice], changedMeanwhile ? ConsoleCRT : ConsoleGeneric);
            EXPECT_EQ(Setting(k.Section, "WindowState"), "0");
            EXPECT_NE(Setting(k.Section, "Top"), "<none>");
            EXPECT_NE(Setting(k.Section, "Left"), "<none>");
            EXPECT_EQ(Setting(k.Section, "Width") != "<none>", k.StoresSize);
            EXPECT_EQ(Setting(k.Section, "Ascii"), "False");
            EXPECT_EQ(Setting(k.Section, "Parity"), "0");
        }
    }
}

TEST_F(DeviceWindowsCommonTest, ByteSizeAndParityItemsComeBackAfterAReload) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.ObjectName);
        QMainWindow& w = Open(k);
        EXPECT_EQ(Child<QMenu>(w, "mnuByteSize")->title().toStdString(), k.ByteSizeCaption);
        Item(w, "mnu7bits")->trigger();
        Item(w, "mnuEven")->trigger();
        EXPECT_EQ(Checked(w, {"mnu7bits", "mnu8bits"}), std::vector<std::string>{"mnu7bits"});
        EXPECT_EQ(Checked(w, {"mnuZero", "mnuOne", "mnuEven", "mnuOdd"}), std::vector<std::string>{"mnuEven"});
        w.close();
        EXPECT_EQ(Setting(k.Section, "Ascii"), "True");
        EXPECT_EQ(Setting(k.Section, "Parity"), "2");

        // Back where the settings say, with the same checks.
        host.WriteSetting(k.Section, "Left", std::to_string(60 * kTwipsPerPixel));
        host.WriteSetting(k.Section, "Top", std::to_string(70 * kTwipsPerPixel));
        QMainWindow& again = Open(k);
        EXPECT_EQ(&again, &w);
        EXPECT_EQ(again.geometry().topLeft(), QPoint(60, 70));
        EXPECT_EQ(Checked(again, {"mnu7bits", "mnu8bits"}), std::vector<std::string>{"mnu7bits"});
        EXPECT_EQ(Checked(again, {"mnuZero", "mnuOne", "mnuEven", "mnuOdd"}), std::vector<std::string>{"mnuEven"});
        Item(again, "mnu8bits")->trigger();
        Item(again, "mnuOdd")->trigger();
        EXPECT_EQ(Checked(again, {"mnu7bits", "mnu8bits"}), std::vector<std::string>{"mnu8bits"});
        EXPECT_EQ(Checked(again, {"mnuZero", "mnuOne", "mnuEven", "mnuOdd"}), std::vector<std::string>{"mnuOdd"});
        again.close();
        EXPECT_EQ(Setting(k.Section, "Ascii"), "False");
        EXPECT_EQ(Setting(k.Section, "Parity"), "3");
    }
}

TEST_F(DeviceWindowsCommonTest, AWindowClosedMinimisedKeepsItsLastNormalPlace) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.ObjectName);
        QMainWindow& w = Open(k);
        w.setGeometry(QRect(QPoint(40, 50), w.size()));
        w.close();
        const std::string top = Setting(k.Section, "Top");
        EXPECT_EQ(top, std::to_string(50 * kTwipsPerPixel));
        Open(k).showMinimized();
        w.setGeometry(QRect(QPoint(90, 90), w.size()));
        w.close();
        EXPECT_EQ(Setting(k.Section, "WindowState"), "1");
        EXPECT_EQ(Setting(k.Section, "Top"), top);
        QMainWindow& again = Open(k);
        EXPECT_TRUE(again.isMinimized());
        again.close();
    }
}

// When the program ends its set of device windows goes, and each open window unloads.
TEST_F(DeviceWindowsCommonTest, ProgramEndUnloadsEveryOpenWindow) {
    {
        DeviceWindows atEnd(m, io.Devices, services, nullptr, ports, printers);
        io.Devices.ConsoleWindows = &atEnd;
        for (int d = 0; d < 3; ++d) {
            io.Devices.DeviceTable[d].RxStub = DefaultRxStub(d);
            io.Devices.DeviceTable[d].TxStub = DefaultTxStub(d);
        }
        io.Devices.ConsoleTypes[0] = ConsolePrinter;
        io.Devices.ConsoleTypes[1] = ConsoleSpooler;
        io.Devices.ConsoleTypes[2] = ConsoleNetPort;
        InitConsolePrinter(m, io, 0);
        InitConsoleSpooler(m, io, 1);
        InitConsoleNetPort(m, io, 2);
        io.Devices.ConsoleWindows = &windows;
    }
    for (const char* section : {"LPT0", "SPL1", "NET2"}) EXPECT_EQ(Setting(section, "WindowState"), "0") << section;
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(io.Devices.ConsoleTypes[d], ConsoleGeneric) << d;
        EXPECT_EQ(io.Devices.ConsoleWindowOf(d), nullptr) << d;
    }
}

}  // namespace
}  // namespace navo::testing
