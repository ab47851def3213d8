// The whole program boots the shipped CP/M 2.2 system disk (a copy with one more file)
// from its Boot button: device 0 becomes a TTY console whose window shows the prompt, and a
// command pasted into it runs. With device 0 a spooler to a file, the sign-on is in the
// file while the guest waits, and a signal ends the program with the file whole.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <functional>

#include "cpm_system_disk.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navo_program.h"
#include "mainwindow/ui/qt_settings_store.h"
#include "terminals/ui/tty_window.h"

namespace navo {
namespace {

using testing::ScratchDir;

template <typename W>
W* FindTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w)) return found;
    return nullptr;
}

// Checks `done` every 20 ms, up to `ms`, then calls `then` with whether it came true.
void WaitFor(std::function<bool()> done, int ms, std::function<void(bool)> then) {
    if (done() || ms <= 0) {
        then(done());
        return;
    }
    QTimer::singleShot(20, [=] { WaitFor(done, ms - 20, then); });
}

TEST(BootWindow, TheBootButtonStartsCpmInATtyWindow) {
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ScratchDir dir;
    const std::string hello = "Hello from the Boot button\r\n\x1A";
    dir.Write("HELLO.TXT", std::vector<uint8_t>(hello.begin(), hello.end()));
    std::string log;
    ASSERT_TRUE(testing::CopySystemDisk(dir, "sys.dsk", {"HELLO.TXT"}, log)) << log;

    QString page;
    bool prompted = false, typed = false;
    auto pageText = [&page] {
        if (auto* tty = FindTopLevel<TtyWindow>()) {
            tty->SyncNow();
            page = tty->Page().toPlainText();
        }
        return page;
    };
    QTimer::singleShot(0, [&] {
        MainWindow* window = FindTopLevel<MainWindow>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->DiskSide().Disks().MountDrive(1, dir.File("sys.dsk"), "sys.dsk", false));
        window->findChild<QPushButton*>(QStringLiteral("cmdBoot"))->click();
        WaitFor([&] { return pageText().endsWith("A>"); }, 10000, [&, window](bool ok) {
            prompted = ok;
            if (ok) FindTopLevel<TtyWindow>()->Console().PasteAsInput("TYPE HELLO.TXT\r");
            WaitFor([&] { return pageText().contains("Hello from the Boot button"); }, ok ? 10000 : 0,
                    [&, window](bool ok2) {
                        typed = ok2;
                        window->Menus().mnuFileExit->trigger();
                    });
        });
    });
    EXPECT_EQ(RunNavo({QStringLiteral("boot")}), 0);
    EXPECT_TRUE(prompted) << page.toStdString();
    EXPECT_TRUE(typed) << page.toStdString();
}

QWidget* FindVisibleNamed(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

// Device 0 a spooler whose file is opened before the boot: the guest's sign-on reaches the
// file while the guest waits at A>, not only when the file closes, and SIGTERM then ends the
// program as File > Exit does (the spooler unloaded, its file closed, the settings saved).
TEST(BootWindow, TheSpoolFileHoldsTheSignOnWhileTheGuestWaitsAndASignalClosesIt) {
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ScratchDir dir;
    std::string log;
    ASSERT_TRUE(testing::CopySystemDisk(dir, "sys.dsk", {}, log)) << log;
    const std::string spool = dir.File("console.prn");
    const QString app = QtSettingsStore::ApplicationName("SPOOL");
    {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"), app);
        ini.setValue(QStringLiteral("Devices/ConsoleType0"), QStringLiteral("5"));
        ini.setValue(QStringLiteral("SPL0/UseBitBucket"), QStringLiteral("False"));
        ini.setValue(QStringLiteral("SPL0/UseFile"), QStringLiteral("True"));
        ini.setValue(QStringLiteral("SPL0/FileName"), QString::fromStdString(spool));
    }
    const auto spooled = [&spool] {
        const std::vector<uint8_t> bytes = ScratchDir::Read(spool);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string signOn = "\r\nNavo 64K CP/M 2.2 - native disk interface, drives A: to D:\r\n\r\nA>";
    bool opened = false, signedOn = false;
    QTimer::singleShot(0, [&] {
        MainWindow* window = FindTopLevel<MainWindow>();
        QWidget* spooler = FindVisibleNamed("formSpooler");
        ASSERT_NE(window, nullptr);
        ASSERT_NE(spooler, nullptr);
        auto* command = spooler->findChild<QPushButton*>(QStringLiteral("cmdCommand"));
        command->click();  // Open File
        opened = command->text() == "Close File";
        ASSERT_TRUE(window->DiskSide().Disks().MountDrive(1, dir.File("sys.dsk"), "sys.dsk", false));
        window->findChild<QPushButton*>(QStringLiteral("cmdBoot"))->click();
        WaitFor([&] { return spooled() == signOn; }, 10000, [&](bool ok) {
            signedOn = ok;
            std::raise(SIGTERM);
        });
    });
    EXPECT_EQ(RunNavo({QStringLiteral("spool")}), 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(signedOn) << spooled();
    EXPECT_EQ(spooled(), signOn);
    QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"), app);
    EXPECT_EQ(ini.value(QStringLiteral("SPL0/UseBitBucket")).toString(), "True");  // the spooler unloaded
    EXPECT_TRUE(ini.contains(QStringLiteral("Main/Top")));
}

}  // namespace
}  // namespace navo
