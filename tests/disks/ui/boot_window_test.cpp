// The whole program boots the shipped CP/M 2.2 system disk (a copy with one more file)
// from its Boot button: device 0 becomes a TTY console whose window shows the prompt, and a
// command pasted into it runs.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "cpm_system_disk.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navo_program.h"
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

}  // namespace
}  // namespace navo
