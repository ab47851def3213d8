// The cassette tape window over the tape, reached as the program reaches it: the Devices
// menu's "Cassette Tape" item shows and closes it and follows its closing; the buttons ask
// for the tape file and drive the tape the ports read and write; the label and the Record
// button show the tape's state; the Settings menu and its I/O properties reach the tape.

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

#include "device_windows_fixture.h"
#include "devices/ui/cassette_window.h"
#include "devices/ui/devices_menu.h"
#include "testkit/file_bytes.h"

namespace navo::testing {
namespace {

class CassetteWindowTest : public DeviceWindowsTest {
protected:
    CassetteWindowTest()
        : cassetteItem(QStringLiteral("Cassette Tape")),
          menu(mainWindow, {restartItem, stopItem, portItem, cassetteItem}, tapePorts, listener, ports, nullptr, host,
               services, &props) {
        cassetteItem.setCheckable(true);
    }
    // The window the menu item shows (checks the item).
    CassetteWindow& Show() {
        if (!cassetteItem.isChecked()) cassetteItem.trigger();
        CassetteWindow& w = FindWindow<CassetteWindow>("formCassetteTape");
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    CassetteTape& Tape() { return tape; }
    static QString Label(CassetteWindow& w) { return Child<QLabel>(w, "lblTape")->text(); }
    static bool RecordRed(CassetteWindow& w) {
        return Child<QPushButton>(w, "cmdRecord")->styleSheet().contains(QLatin1String("#ff0000"));
    }
    static void Click(CassetteWindow& w, const char* button) { Child<QPushButton>(w, button)->click(); }
    // What the real-hardware map reads from the tape.
    std::string Play(int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s.push_back(static_cast<char>(tapePorts.InputByte()));
        return s;
    }
    void Record(std::string_view bytes) {
        for (uint8_t c : bytes) tapePorts.OutPutByte(c);
    }
    uint8_t Status() { return tapePorts.StatusByte(); }

    QMainWindow mainWindow;
    QAction restartItem, stopItem, portItem;  // the network server's items, not used here
    QAction cassetteItem;
    // The system's tape, its place on the map and the listener, as the program has them.
    CassetteTape tape{host};
    CassetteMapPorts tapePorts{tape};
    MainListener listener{io.Devices, ports};
    DevicesMenu menu;
};

TEST_F(CassetteWindowTest, TheDevicesMenuItemShowsClosesAndFollowsTheWindow) {
    CassetteWindow& w = Show();
    EXPECT_EQ(w.windowTitle(), "Cassette Tape");
    EXPECT_EQ(Label(w), "No Cassette Loaded");
    EXPECT_EQ(Status(), 0x81);

    // Closing the window clears the item's check and stores the window's settings.
    QPointer<CassetteWindow> first = &w;
    w.close();
    EXPECT_FALSE(cassetteItem.isChecked());
    EXPECT_EQ(Setting("Cassette", "WindowState"), "0");
    EXPECT_EQ(Setting("Cassette", "Ascii"), "False");
    EXPECT_TRUE(PumpUntil([&] { return first.isNull(); }));

    // Checked again: a window again; cleared: the window closes.
    CassetteWindow& second = Show();
    QPointer<CassetteWindow> shown = &second;
    cassetteItem.trigger();
    EXPECT_FALSE(cassetteItem.isChecked());
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

TEST_F(CassetteWindowTest, ButtonsDriveTheTapeThePortsReach) {
    QTemporaryDir dir;
    const std::string tape = dir.filePath("abc.cas").toStdString();
    const std::string fresh = dir.filePath("new.cas").toStdString();
    std::ofstream(tape, std::ios::binary) << "ABC";
    CassetteWindow& w = Show();

    services.Answers = {tape};
    Click(w, "cmdLoad");
    EXPECT_EQ(services.Asked, std::vector<std::string>{"open cas"});
    EXPECT_EQ(Label(w), "abc.cas");
    EXPECT_FALSE(RecordRed(w));
    EXPECT_EQ(Status(), 0x80);  // playing
    EXPECT_EQ(Play(1), "A");

    // Cancelling the dialog leaves the tape as it is.
    Click(w, "cmdNew");
    EXPECT_EQ(Label(w), "abc.cas");
    EXPECT_EQ(Play(1), "B");

    struct Step {
        const char* button;
        std::string answer;  // the file dialog's answer, for Load and New
        std::string label;
        bool red;
        uint8_t status;
        std::string play;    // read afterwards ("" none)
        std::string record;  // written afterwards
    };
    const Step steps[] = {
        {"cmdRecord", "", "abc.cas", true, 0x01, "", "DE"},          // appends
        {"cmdRecord", "", "abc.cas", false, 0x81, "", "xx"},         // stopped: writes dropped
        {"cmdRewind", "", "abc.cas", false, 0x80, "ABCDE\x1a", ""},  // plays from the start
        {"cmdNew", fresh, "new.cas", true, 0x01, "", "NEW"},
        {"cmdUnload", "", "No Cassette Loaded", false, 0x81, "", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        if (!s.answer.empty()) services.Answers = {s.answer};
        Click(w, s.button);
        EXPECT_EQ(Label(w).toStdString(), s.label);
        EXPECT_EQ(RecordRed(w), s.red);
        EXPECT_EQ(Status(), s.status);
        if (!s.play.empty()) {
            EXPECT_EQ(Play(static_cast<int>(s.play.size())), s.play);
        }
        Record(s.record);
    }
    EXPECT_EQ(FileText(tape), "ABCDE");
    EXPECT_EQ(FileText(fresh), "NEW");
    EXPECT_TRUE(host.Boxes.empty());

    // With no tape named, Record and Rewind only say so.
    for (const char* button : {"cmdRecord", "cmdRewind"}) {
        Click(w, button);
        ASSERT_FALSE(host.Boxes.empty());
        EXPECT_EQ(host.Boxes.back().Text, "No Tape");
        EXPECT_EQ(host.Boxes.back().Title, "Error");
        EXPECT_EQ(Label(w), "No Cassette Loaded");
    }
}

TEST_F(CassetteWindowTest, SettingsMenuAndItsIOPropertiesReachTheTape) {
    QTemporaryDir dir;
    const std::string tape = dir.filePath("a.cas").toStdString();
    std::ofstream(tape, std::ios::binary) << "A";
    CassetteWindow& w = Show();
    Item(w, "mnu7bits")->trigger();
    Item(w, "mnuOdd")->trigger();
    EXPECT_EQ(Checked(w, {"mnu7bits", "mnu8bits"}), std::vector<std::string>{"mnu7bits"});
    EXPECT_EQ(Checked(w, {"mnuZero", "mnuOne", "mnuEven", "mnuOdd"}), std::vector<std::string>{"mnuOdd"});
    services.Answers = {tape};
    Click(w, "cmdLoad");
    EXPECT_EQ(static_cast<uint8_t>(Play(1)[0]), 0xC1);  // 41h has an even count of 1 bits

    QAction* ioProps = Item(w, "mnuIOprops");
    EXPECT_EQ(ioProps->text(), "I/O Properties");
    props.Edit = [](DevicePropsValues& v) {
        v.InputReadyMask = 0xFF;  // every input bit from the status value
        v.StatusValue = 0x3C;
    };
    ioProps->trigger();
    ASSERT_EQ(props.Shown.size(), 1u);
    EXPECT_EQ(props.Shown[0].Caption, "I/O Properties for Cassette Tape");
    EXPECT_EQ(props.Shown[0].SettingsSection, "Cassette");
    EXPECT_EQ(props.Shown[0].IOtypeName, "ACR");
    EXPECT_EQ(Status(), 0xBC);  // output not ready in bit 7, the rest the status value

    w.close();
    EXPECT_EQ(Setting("Cassette", "Ascii"), "True");
    EXPECT_EQ(Setting("Cassette", "Parity"), "3");
    CassetteWindow& again = Show();
    EXPECT_EQ(Checked(again, {"mnu7bits", "mnu8bits"}), std::vector<std::string>{"mnu7bits"});
    EXPECT_EQ(Checked(again, {"mnuZero", "mnuOne", "mnuEven", "mnuOdd"}), std::vector<std::string>{"mnuOdd"});
    EXPECT_EQ(Label(again), "No Cassette Loaded");  // no tape at load
}

}  // namespace
}  // namespace navo::testing
