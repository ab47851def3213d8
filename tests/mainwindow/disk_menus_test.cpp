// The main window's disk side: drive items A: to P: mount and unmount, a read-only image,
// fewer drives, the report switches and the debug report's "No", "Main Properties" from
// the Options menu, and the drive records of "Save Drive Properties".
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <sys/stat.h>

#include "disks/ui/dialog_disk_report.h"
#include "mainwindow/ui/dialog_main_properties.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

// Writes 160 * 72 * 128 = 1,474,560 bytes of 0x11 into the settings folder and returns the path.
// The file is closed before the return, so the whole image is on disk when a test mounts it. A
// failed open is recorded as a test failure, but the path is returned all the same.
std::string WriteImage(const SettingsFolder& folder, const char* name) {
    const QString path = folder.Path() + "/" + name;
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(160 * 72 * 128, '\x11'));
    out.close();
    return path.toStdString();
}

// Runs `act` inside the modal window that opens next.
void InModal(std::function<void(QWidget*)> act) {
    // The zero timer fires only when an event loop runs, here the modal window's own loop. So this
    // must be called before the code that opens the window, and `act` has to close it, or that
    // code never returns.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        // Inside the lambda ASSERT_NE leaves only the lambda: `act` is skipped and the test itself
        // goes on.
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

// Menu items count from 0 and drives from 1, so mnuDisk[0] is "A:" and its mount shows as
// IsMounted(1).
TEST(DiskMenus, DriveItemsMountAndUnmount) {
    SettingsFolder folder;
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    EXPECT_TRUE(mm.mnuDisk[3]->isVisible());
    EXPECT_FALSE(mm.mnuDisk[4]->isVisible());  // four drives
    EXPECT_EQ(mm.mnuDisk[0]->text(), "A:");

    const std::string image = WriteImage(folder, "cpm.dsk");
    p.files.Paths = {image};
    mm.mnuDisk[0]->trigger();
    ASSERT_EQ(p.files.Requests.size(), 1u);
    EXPECT_EQ(p.files.Requests[0].Title, "Open Custom Disk Image File");
    EXPECT_EQ(mm.mnuDisk[0]->text(), "Close A:=cpm.dsk");
    // Switching to full paths relabels a drive that is already mounted, with no new mount.
    mm.mnuDispPath->trigger();
    EXPECT_EQ(mm.mnuDisk[0]->text(), QString::fromStdString("Close A:=" + image));
    mm.mnuDisk[0]->trigger();
    EXPECT_EQ(mm.mnuDisk[0]->text(), "A:");
    EXPECT_FALSE(p.window->DiskSide().Disks().IsMounted(1));
}

TEST(DiskMenus, AReadOnlyImageAndFewerDrives) {
    SettingsFolder folder;
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    const std::string image = WriteImage(folder, "ro.dsk");
    // Mode 0444 takes write permission from everyone, so the mount has to fall back to read-only
    // and say so.
    ASSERT_EQ(::chmod(image.c_str(), 0444), 0);
    p.files.Paths = {image};
    mm.mnuDisk[2]->trigger();
    ASSERT_FALSE(p.boxes.Messages.empty());
    EXPECT_EQ(p.boxes.Messages.back().Title, "File has no write access");
    EXPECT_EQ(p.boxes.Messages.back().Text, "Opened file as R/O - " + image);
    EXPECT_TRUE(p.window->DiskSide().Disks().Drives[3].DriveReadOnly);

    // The answer is queued before the trigger because the item asks for the drive count at once.
    // With 2, drive C: loses its menu items and its mounted image as well.
    p.boxes.Answers = {"2"};
    mm.mnuMaxDrives->trigger();
    EXPECT_FALSE(mm.mnuDisk[2]->isVisible());
    EXPECT_FALSE(mm.mnuRD[2]->isVisible());
    EXPECT_EQ(mm.mnuDisk[2]->text(), "C:");
    EXPECT_FALSE(p.window->DiskSide().Disks().IsMounted(3));
    EXPECT_EQ(p.window->DiskSide().Disks().MaxDrives(), 2);
}

TEST(DiskMenus, DebugReportsUntilTheirNo) {
    SettingsFolder folder;
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    DiskSystem& disks = p.window->DiskSide().Disks();
    EXPECT_TRUE(mm.mnuDisplayDiskErrMsg->isChecked());
    mm.mnuDiskDebugMode->trigger();
    EXPECT_TRUE(disks.Options.DiskDebugMode);

    // Filled through a reference while the dialog is still open; DiskCommand returns only after
    // "No" is clicked, so the text is there for the check below.
    QString question;
    InModal([&](QWidget* w) {
        question = w->findChild<QLabel*>("lblQuestion")->text();
        static_cast<DialogDiskReport*>(w)->Button(1)->click();  // "No"
    });
    disks.DiskCommand(0, true, false);
    EXPECT_EQ(question, "Do you wish to continue with Disk Debug On?");
    EXPECT_FALSE(disks.Options.DiskDebugMode);
    EXPECT_FALSE(mm.mnuDiskDebugMode->isChecked());

    // The item started checked, so one trigger turns the messages off. No InModal is armed for the
    // next command, so a modal report there would block the test.
    mm.mnuDisplayDiskErrMsg->trigger();
    EXPECT_FALSE(disks.Options.DisplayDiskErrMsg);
    disks.Request.Drive = 1;
    EXPECT_EQ(disks.DiskCommand(1, true, false), 1);  // no image, and no report shown
}

TEST(DiskMenus, BootSettingsOpenMainProperties) {
    SettingsFolder folder;
    Program p("TEST");
    InModal([](QWidget* w) {
        auto* d = static_cast<DialogSetMainProp*>(w);
        // The field is read as hexadecimal: "49" is 73, one above the limit of 72. The refusal
        // leaves the dialog open, so the same callback can correct the value and press OK again.
        d->Field(MainPropField::BootSector)->setText("49");
        d->OkClicked();  // refused
        d->Field(MainPropField::BootSector)->setText("3");
        d->Field(MainPropField::CommonStart)->setText("00B0");
        d->OkClicked();
    });
    p.window->Menus().mnuSetBootSettings->trigger();
    ASSERT_EQ(p.boxes.Messages.size(), 1u);
    EXPECT_EQ(p.boxes.Messages[0].Title, "Error in Input");
    EXPECT_EQ(p.boxes.Messages[0].Text, "1 <= Boot Sector <= 72\r\n");
    EXPECT_EQ(p.window->Settings().BootSector, 3u);
    EXPECT_EQ(p.m.Mem.CommonStart, 0xB0);
    EXPECT_EQ(p.Text("lblBootSector"), "3");
    EXPECT_EQ(p.Text("lblCommonStart"), "B0");
}

TEST(DiskMenus, SaveDrivePropertiesWritesTheDrives) {
    SettingsFolder folder;
    Program p("TEST");
    // The drive number in the key is hexadecimal, so drive 16 is stored under "Drive10", while the
    // cylinder count is written in decimal.
    p.window->DiskSide().Disks().Drives[16].Cylinders = 33;
    p.window->Menus().mnuSaveDriveProps->trigger();
    EXPECT_EQ(p.host.ReadSetting("Drives", "Drive10Cylinders", ""), "33");
    EXPECT_EQ(p.host.ReadSetting("Drives", "Drive1Cylinders", ""), "80");
}

}  // namespace
}  // namespace navo::testing
