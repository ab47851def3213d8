// The Boot button of the main window: drive A:'s boot sectors loaded and the machine
// started with a TTY console on device 0, the single-step boot that waits, the "Boot
// Error" boxes, and the start-up labels following the settings and the dialog.
#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include "iobus/device_record.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

constexpr int kSectors = 72;
constexpr int kDiskSize = 160 * kSectors * 128;

// A disk whose track 0 sector n (from 1) is filled with n but for its second byte, n + 80h
// (a sector of one value holds no loader), or an all-E5h disk.
std::string WriteDisk(const SettingsFolder& folder, const char* name, bool blank = false) {
    QByteArray bytes(kDiskSize, '\xE5');
    if (!blank)
        for (int s = 1; s <= kSectors; ++s) {
            bytes.replace((s - 1) * 128, 128, QByteArray(128, static_cast<char>(s)));
            bytes[(s - 1) * 128 + 1] = static_cast<char>(s + 0x80);
        }
    const QString path = folder.Path() + "/" + name;
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    return path.toStdString();
}

TEST(BootButton, LoadsTheBootSectorsAndStartsWithATtyConsole) {
    SettingsFolder folder;
    Program p("TEST");
    EXPECT_EQ(p.Text("cmdBoot"), "Boot");
    EXPECT_EQ(p.Text("lblBootSector"), "6");
    EXPECT_EQ(p.Text("lblBootLoadAddress"), "100");
    EXPECT_EQ(p.Text("lblCommonStart"), "C0");
    EXPECT_EQ(p.Text("lblCommonEnd"), "FA");
    ASSERT_TRUE(p.window->DiskSide().Disks().MountDrive(1, WriteDisk(folder, "sys.dsk"), "sys.dsk", false));
    // Two sectors at FF00h: the third would begin past FFFFh and is not read.
    MainSettings& s = p.window->Settings();
    s.BootLength = 3;
    s.BootLoadAddress = 0xFF00;
    s.BootExecAddress = 0xFF10;
    p.io.Devices.ConsoleTypes[0] = ConsoleGeneric;
    p.m.Mem.At(0x0000, 0) = 0x99;

    p.Click("cmdBoot");
    EXPECT_TRUE(p.boxes.Messages.empty());
    EXPECT_EQ(p.m.Mem.At(0xFF00, 0), 6);
    EXPECT_EQ(p.m.Mem.At(0xFF80, 0), 7);
    EXPECT_EQ(p.m.Mem.At(0xFFFF, 0), 7);
    EXPECT_EQ(p.m.Mem.At(0x0000, 0), 0x99);
    EXPECT_EQ(p.m.Cpu.RegPC, 0xFF10);
    EXPECT_TRUE(p.m.Run.Running);
    EXPECT_EQ(p.Text("lblStatus"), "Running");
    EXPECT_EQ(p.Text("cmdStep"), "Stop");
    EXPECT_FALSE(p.Find<QPushButton>("cmdBoot")->isEnabled());
    EXPECT_EQ(p.io.Devices.ConsoleTypes[0], ConsoleTTY);
    EXPECT_EQ(p.io.Devices.ActiveConsole, 0);

    p.Click("cmdStep");  // Stop: Boot may be pressed again
    EXPECT_TRUE(p.Find<QPushButton>("cmdBoot")->isEnabled());
}

TEST(BootButton, InSingleStepTheMachineWaitsAtTheExecuteAddress) {
    SettingsFolder folder;
    Program p("TEST");
    ASSERT_TRUE(p.window->DiskSide().Disks().MountDrive(1, WriteDisk(folder, "sys.dsk"), "sys.dsk", false));
    p.window->Settings().BootLength = 2;
    p.io.Devices.ConsoleTypes[0] = ConsoleGeneric;
    p.Find<QCheckBox>("chkStep")->setChecked(true);

    p.Click("cmdBoot");
    EXPECT_EQ(p.m.Mem.At(0x100, 0), 6);
    EXPECT_EQ(p.m.Mem.At(0x180, 0), 7);
    EXPECT_NE(p.m.Mem.At(0x200, 0), 8);
    EXPECT_EQ(p.m.Cpu.RegPC, 0x100);
    EXPECT_FALSE(p.m.Run.Running);
    EXPECT_EQ(p.Text("cmdStep"), "Step");
    EXPECT_TRUE(p.Find<QPushButton>("cmdBoot")->isEnabled());
    EXPECT_EQ(p.io.Devices.ConsoleTypes[0], ConsoleGeneric);
}

TEST(BootButton, FailuresShowTheirBoxAndLeaveTheMachineStopped) {
    SettingsFolder folder;
    const std::string blank = WriteDisk(folder, "blank.dsk", true);
    // An empty image: its boot sector lies past the end of the file.
    const std::string empty = folder.Path().toStdString() + "/empty.dsk";
    ASSERT_TRUE(QFile(QString::fromStdString(empty)).open(QIODevice::WriteOnly));
    struct Case {
        const char* Name;
        std::string Image;  // empty: no disk in A:
        std::string Text;
    };
    const Case cases[] = {
        {"no disk", "", "Not able to read Sector 6 of Disk in Drive A:"},
        {"empty disk", blank, "Sector 6 of Disk in Drive A: is not bootable\r\n" + blank},
        {"empty image", empty, "Sector 6 of Disk in Drive A: is not bootable\r\n" + empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Program p("TEST");
        // No disk report for the missing disk: only the boot's own box.
        p.window->Menus().mnuDisplayDiskErrMsg->trigger();
        if (!c.Image.empty()) {
            ASSERT_TRUE(p.window->DiskSide().Disks().MountDrive(1, c.Image, "blank.dsk", false));
        }
        p.m.Cpu.RegPC = 0x1234;
        p.m.Mem.At(0x100, 0) = 0x99;

        p.Click("cmdBoot");
        ASSERT_EQ(p.boxes.Messages.size(), 1u);
        EXPECT_EQ(p.boxes.Messages[0].Title, "Boot Error");
        EXPECT_EQ(p.boxes.Messages[0].Text, c.Text);
        EXPECT_EQ(p.Text("lblStatus"), "Stopped");
        EXPECT_FALSE(p.m.Run.Running);
        EXPECT_EQ(p.m.Cpu.RegPC, 0x1234);  // not reset
        EXPECT_EQ(p.m.Mem.At(0x100, 0), 0x99);
    }
}

}  // namespace
}  // namespace navo::testing
