// The I/O configuration dialogs on the off-screen platform: each shows its model and
// forwards the user's clicks and typing to it; the menu items land in their places.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "fake_floppy_config.h"
#include "ioconfig/ui/board_config_dialog.h"
#include "ioconfig/ui/devices_dialog.h"
#include "ioconfig/ui/interrupts_dialog.h"
#include "ioconfig/ui/io_props_dialog.h"
#include "ioconfig/ui/ioconfig_windows.h"
#include "ioconfig/ui/remap_dialog.h"
#include "system_fixture.h"

namespace navo {
namespace {

using testing::SystemTest;

// Each test gets its own initialized machine. The boards reference is bound to the machine's own
// boards, so a value a dialog applies can be checked there directly, and one set there before a
// dialog is built is what the dialog starts from.
class IoConfigDialogsTest : public SystemTest {
protected:
    IoConfigDialogsTest() : boards(sys.Boards) { sys.InitMachine(); }
    // Looks through all descendants by object name, so the names given in the dialogs are part of
    // what these tests rely on. EXPECT is used because ASSERT cannot return from a function with a
    // result; a missing widget is reported by name, and the null pointer then goes back to the
    // caller.
    template <class W>
    static W* Find(QWidget& parent, const char* name) {
        W* w = parent.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    IoBoards& boards;
};

TEST_F(IoConfigDialogsTest, IOPropsDialogFollowsTheClicks) {
    IOPropsDialog d(host, [](const char*) { return std::make_pair(std::string(), std::string()); });
    DevicePropsValues v;
    v.IOtypeNumber = 10;
    d.Model().Fill(v);
    // Filling the model does not touch the widgets by itself; Redraw copies its state into them.
    d.Redraw();
    auto* combo = Find<QComboBox>(d, "cmboIOtype");
    EXPECT_EQ(combo->currentText(), "TMS5501");
    EXPECT_EQ(Find<QLabel>(d, "lblIOtypeName")->text(), "TMS5501");
    // FBh is 1111 1011, all ones but bit 2, the bit this button stands for. With the mask changed
    // by hand the values no longer count as a named type, so the combo falls back to Custom.
    Find<QRadioButton>(d, "bit0_2")->click();
    EXPECT_EQ(combo->currentText(), "Custom");
    EXPECT_EQ(d.Model().V.InputReadyMask, 0xFB);
    auto* status = Find<QLineEdit>(d, "txtStatusValue");
    status->clear();
    // 1FF is 511 in hex, more than a byte holds. The model keeps the text exactly as typed, so the
    // user can go on correcting it while it shows red.
    QTest::keyClicks(status, "1FF");
    EXPECT_EQ(status->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(d.Model().StatusText, "1FF");
}

TEST_F(IoConfigDialogsTest, InterruptsDialogColoursAndLetters) {
    InterruptsDialog d({m, io, &boards.RealHard.TUARTBoard}, host, [](const char*, const char*) { return std::string(); });
    d.Model().Fill();
    d.Redraw();
    // The search is recursive and counts every line edit in the dialog: the assignment boxes plus
    // four per interrupt stub. One more field anywhere changes the sum.
    EXPECT_EQ(d.findChildren<QLineEdit*>().size(), kAssignmentBoxCount + 4 * kInterruptStubCount);
    auto* rx0 = Find<QLineEdit>(d, "txtAssignment0");
    EXPECT_EQ(rx0->text(), "0x20");
    // Selecting first makes the typing replace "0x20"; otherwise the keys would be added to the
    // old text.
    rx0->selectAll();
    QTest::keyClicks(rx0, "64");
    EXPECT_EQ(d.Model().Assignment[BoxRx0], "64");
    EXPECT_EQ(rx0->palette().color(QPalette::Text), QColor(Qt::red));
    // OK with a red field only raises the error box. The device table still holds 32, the 0x20 the
    // box showed at the start.
    d.PressOk();
    EXPECT_EQ(host.Boxes.back().Title, "Error in Input");
    EXPECT_EQ(io.Devices.DeviceTable[0].RxStub, 32);

    // A letter click acts only with Allow Change.
    auto* letters = Find<QPushButton>(d, "lblEPS7");
    letters->click();
    EXPECT_EQ(letters->text(), "");
    // The switch is flipped in the model, not by a click, so Redraw has to follow before the
    // vector field is enabled.
    d.Model().ToggleAllowChange();
    d.Redraw();
    EXPECT_TRUE(Find<QLineEdit>(d, "txtVector7")->isEnabled());
    // This click reaches the machine's interrupt stub at once; no OK is pressed between it and the
    // check of InService.
    letters->click();
    EXPECT_EQ(letters->text(), "S");
    EXPECT_TRUE(m.Ints.InterruptStubs[7].InService);
}

TEST_F(IoConfigDialogsTest, RemapDialogRemapsTheSelectedPort) {
    RemapDialog d(io.Router, host);
    // The lists are told apart only by their place in the dialog's child order, so creating them
    // in another order or adding one shifts the indexes below. The size check must stop the test,
    // since the code after it indexes up to 2.
    auto lists = d.findChildren<QListWidget*>();
    ASSERT_EQ(lists.size(), 4);  // input ports, input values, output ports, output values
    d.Model().ChooseMap(RemapInput, 1);
    // Rows count from 0 and equal the port number, so row 20h is port 20h and row 21h is the value
    // it is to be mapped to.
    lists[0]->setCurrentRow(0x20);
    lists[1]->setCurrentRow(0x21);
    // The button is found by its caption, and the loop stops at the first match so that the remap
    // is done once.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == "Remap") {
            b->click();
            break;
        }
    EXPECT_EQ(lists[0]->item(0x20)->text(), "20-21(1)");
    // The output list shows the mapping too, although the map was chosen for input.
    EXPECT_EQ(lists[2]->item(0x20)->text(), "20-21(1)");
    EXPECT_EQ(io.Router.InPortRemap[0x20].Port, 0x20);  // nothing before OK
}

TEST_F(IoConfigDialogsTest, DevicesDialogKeepsOneKindPerRow) {
    DevicesDialog d(m, io, 8);
    Find<QCheckBox>(d, "chkTTY3")->click();
    // The second click falls in the same row, so it has to clear the TTY box as well as tick its
    // own.
    Find<QCheckBox>(d, "chkPrinter3")->click();
    EXPECT_FALSE(Find<QCheckBox>(d, "chkTTY3")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(d, "chkPrinter3")->isChecked());
    d.PressApply();
    EXPECT_EQ(io.Devices.ConsoleTypes[3], ConsolePrinter);
}

TEST_F(IoConfigDialogsTest, BoardConfigDialogChecksAppliesAndSaves) {
    TUART& tuart = boards.RealHard.TUARTBoard;
    // Set before the dialog is built, because the constructor already reads the board values into
    // the fields.
    io.Boards.MIOserialDev = 4;
    BoardConfigDialog d(m, io, &tuart, nullptr);
    auto* mio = Find<QLineEdit>(d, "txtMIOserialDev");
    EXPECT_EQ(mio->text(), "4");
    EXPECT_EQ(Find<QPushButton>(d, "cmdFDCSW1")->text(), "on");
    EXPECT_EQ(Find<QPushButton>(d, "cmdFDCSW0")->text(), "off");

    // Without floppy controllers their tabs are disabled.
    auto* tabs = Find<QTabWidget>(d, "tsIOConfig");
    EXPECT_FALSE(tabs->isTabEnabled(3));
    EXPECT_FALSE(tabs->isTabEnabled(4));

    // An invalid field shows red and blocks OK with the error box; nothing is applied.
    mio->selectAll();
    // 16 is the first number refused here; 15, typed below as &HF, is accepted.
    QTest::keyClicks(mio, "16");
    EXPECT_EQ(mio->palette().color(QPalette::Text), QColor(Qt::red));
    d.PressOk();
    // Must stop the test when no box came up, since back() on an empty list is undefined.
    ASSERT_FALSE(host.Boxes.empty());
    EXPECT_EQ(host.Boxes.back().Title, "Error in Input");
    EXPECT_EQ(host.Boxes.back().Text, kBoardConfigErrorText);
    EXPECT_EQ(io.Boards.MIOserialDev, 4);
    // Rejected is also the result of a QDialog that has not been closed, so this shows that OK did
    // not accept it.
    EXPECT_EQ(d.result(), QDialog::Rejected);

    mio->selectAll();
    QTest::keyClicks(mio, "&HF");
    EXPECT_EQ(mio->palette().color(QPalette::Text), QColor(Qt::black));
    Find<QPushButton>(d, "cmdFDCSW8")->click();
    EXPECT_EQ(Find<QPushButton>(d, "cmdFDCSW8")->text(), "on");
    Find<QAction>(d, "mnuTUART")->trigger();
    EXPECT_EQ(tabs->currentIndex(), 1);
    Find<QPushButton>(d, "cmdSave")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(io.Boards.MIOserialDev, 15);
    EXPECT_EQ(io.Boards.C64FDCDipSwitch, 0);
    EXPECT_EQ(tuart.Channels[1].SerialDev, 2);
    // The setting is written in decimal, whatever notation was typed: &HF becomes "15".
    EXPECT_EQ(host.ReadSetting("IO", "MIOserialDev", ""), "15");
    EXPECT_EQ(host.ReadSetting("IO", "CTUARTSerialDevB", ""), "2");
}

TEST_F(IoConfigDialogsTest, BoardConfigIntelAndDSfdc1TabsReachTheControllers) {
    testing::FakeFloppyConfig fdc;
    // 81h has bits 7 and 0 set: bit 0 is Boot On Reset, bit 7 the microcode box. The click on
    // Reset 125 below adds bit 2, giving 85h.
    fdc.Options = 0x81;
    fdc.Drives[1] = {9, 10, 11, 12};
    BoardConfigDialog d(m, io, nullptr, &fdc);
    auto* tabs = Find<QTabWidget>(d, "tsIOConfig");
    EXPECT_TRUE(tabs->isTabEnabled(3));
    EXPECT_TRUE(tabs->isTabEnabled(4));
    EXPECT_EQ(tabs->tabText(3), "Intel");
    EXPECT_EQ(tabs->tabText(4), "DSFDCone");
    // Drives are numbered from 0, so Drive2 of controller 1 is the third entry, 11.
    EXPECT_EQ(Find<QLineEdit>(d, "txtIntelFDC1Drive2")->text(), "11");
    EXPECT_FALSE(Find<QCheckBox>(d, "chkIntelFDC1DoubleDensity")->isChecked());

    // The boxes show the byte without changing it; a click changes it at once, and Cancel
    // leaves it changed.
    EXPECT_TRUE(Find<QCheckBox>(d, "chkBootOnReset")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(d, "chkMicroCodeEnable")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(d, "chkReset126")->isChecked());
    EXPECT_EQ(fdc.Options, 0x81);
    tabs->setCurrentIndex(4);
    Find<QCheckBox>(d, "chkReset125")->click();
    EXPECT_EQ(fdc.Options, 0x85);

    // "Intellec FDC" defaults leave the tab shown; the user's density tick and a drive typed
    // in reach the controller on OK.
    tabs->setCurrentIndex(0);
    // The defaults put 5, 6, 7, 8 on controller 1, hence the 7 in Drive2. They also tick its
    // double density: the box was clear above and no line here clicks it, yet the density is true
    // after OK.
    Find<QAction>(d, "mnuIntellecFDC")->trigger();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Find<QLineEdit>(d, "txtIntelFDC1Drive2")->text(), "7");
    auto* drive = Find<QLineEdit>(d, "txtIntelFDC0Drive3");
    // A drive number used by both controllers blocks Save: no key, no controller change.
    drive->selectAll();
    // 5 is already drive 0 of controller 1 after the defaults. All fields are checked before
    // anything is written, so the controller still holds 4 here and the settings key does not
    // exist.
    QTest::keyClicks(drive, "5");
    d.PressSave();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(host.Boxes.back().Text, kBoardConfigErrorText);
    EXPECT_EQ(fdc.Saves, 0);
    EXPECT_EQ(fdc.Drives[0][3], 4);
    EXPECT_EQ(host.ReadSetting("IO", "C16FDCDipSwitch", "none"), "none");
    drive->selectAll();
    QTest::keyClicks(drive, "16");
    d.PressOk();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(fdc.Drives, (std::array<std::array<uint8_t, 4>, 2>{{{1, 2, 3, 16}, {5, 6, 7, 8}}}));
    EXPECT_EQ(fdc.Density, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(fdc.Options, 0x85);
    // OK hands the values to the controller but does not ask it to save them.
    EXPECT_EQ(fdc.Saves, 0);

    // A second dialog on the same controller starts from 85h. Its click clears bit 0, giving 84h,
    // and reject does not put the bit back.
    BoardConfigDialog cancelled(m, io, nullptr, &fdc);
    Find<QCheckBox>(cancelled, "chkBootOnReset")->click();
    cancelled.reject();
    EXPECT_EQ(fdc.Options, 0x84);
}

TEST_F(IoConfigDialogsTest, MenuItemsLandInTheirPlaces) {
    // A bare window with just the menus and items that serve as anchors. They need their object
    // names before IoConfigWindows is built, as its constructor inserts the new items around them.
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("File");
    file->setObjectName("mnuFile");
    file->addAction("Save I/O Port ReMap ...")->setObjectName("mnuSaveIOremap");
    file->addSeparator();
    file->addAction("Clear Memory")->setObjectName("mnuClearMemory");
    QMenu* devices = window.menuBar()->addMenu("Devices");
    devices->setObjectName("mnuDevices");
    QMenu* configure = devices->addMenu("Configure");
    configure->setObjectName("mnuConfigure");
    configure->addAction("Max CRTs ...")->setObjectName("mnuMaxCRTs");
    IoConfigWindows windows(window, m, io, &boards.RealHard.TUARTBoard, nullptr,
                            {[](std::string_view, std::string_view) { return std::string(); },
                             [] { return std::string(); }, [] { return 8; }});
    QStringList fileItems;
    // Separators are written as "-", so one string comparison covers the items, their order and
    // their grouping.
    for (QAction* a : file->actions()) fileItems << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(fileItems.join("|").toStdString(),
              "Save I/O Port ReMap ...|-|Load Interrupt Assignments ...|Load Interrupt Reset Values ...|-|Clear Memory");
    QStringList configureItems;
    for (QAction* a : configure->actions()) configureItems << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(configureItems.join("|").toStdString(),
              "I/O Devices Assignments...|-|Interrupt Assignments and Reset Values ...|-|Remap IO Ports ...|-|"
              "Max CRTs ...");
    QStringList deviceItems;
    for (QAction* a : devices->actions()) deviceItems << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(deviceItems.join("|").toStdString(), "Configure|-|Generic Devices ...");
}

TEST_F(IoConfigDialogsTest, DevicePropertiesOpenAboveTheDevicesDialogThatStaysOnTop) {
    QMainWindow window;
    QMenu* devices = window.menuBar()->addMenu("Devices");
    devices->setObjectName("mnuDevices");
    IoConfigWindows windows(window, m, io, &boards.RealHard.TUARTBoard, nullptr,
                            {[](std::string_view, std::string_view) { return std::string(); },
                             [] { return std::string(); }, [] { return 8; }});
    // Routes the Properties button to these windows. It is reset before the final assertions,
    // because the devices outlive this local object and a failing ASSERT would leave the test
    // early.
    io.Devices.PropsDialog = &windows;
    window.show();
    QWidget* devicesDialog = nullptr;
    bool ownedByDevices = false, transientForDevices = false;
    // Queued before the menu item is triggered: the trigger does not return until the devices
    // dialog closes, so this code has to run from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        devicesDialog = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<DevicesDialog*>(devicesDialog), nullptr);
        // The row's Properties button: the I/O properties dialog of device 3.
        QTimer::singleShot(0, [&] {
            // Queued before the button is clicked, for the same reason one level deeper: the click
            // returns only after this reject closes the properties dialog, and then Cancel can
            // close the devices dialog.
            auto* props = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(props, nullptr);
            EXPECT_EQ(props->windowTitle(), "I/O Properties for Device 3");
            // The answers are kept in flags because the dialogs are closed by the time they are
            // checked. Qt's parent and the window system's transient parent are recorded
            // separately; windowHandle is null until a native window exists, so it is tested
            // first.
            ownedByDevices = props->parentWidget() == devicesDialog;
            transientForDevices = props->windowHandle() != nullptr &&
                                  props->windowHandle()->transientParent() == devicesDialog->windowHandle();
            props->reject();
        });
        Find<QPushButton>(*devicesDialog, "cmdIOProps3")->click();
        Find<QPushButton>(*devicesDialog, "cmdCancel")->click();
    });
    devices->findChild<QAction*>("mnuConsoles")->trigger();
    io.Devices.PropsDialog = nullptr;
    ASSERT_NE(devicesDialog, nullptr);
    EXPECT_TRUE(ownedByDevices) << "the dialog belongs to the top-most window";
    EXPECT_TRUE(transientForDevices) << "the window system keeps it above the top-most window";
}

}  // namespace
}  // namespace navo
