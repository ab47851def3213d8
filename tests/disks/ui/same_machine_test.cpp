// navo and navo-cpmrun start the same machine: a copy of the shipped system disk booted
// from the whole program's Boot button (off screen) and by navo-cpmrun --boot, with a
// second copy on B:, each given the same commands at its prompts, writes the same console
// output. navo's TTY console
// keeps what the guest wrote as its page, with a marker for every control byte; the bytes
// navo-cpmrun's guest wrote to standard output go through a TTY console of the same
// settings, so the two pages must be equal.
#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/machine.h"
#include "cpm_system_disk.h"
#include "iobus/device_layer.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navo_program.h"
#include "terminals/tty_console.h"
#include "terminals/ui/tty_window.h"
#include "testkit/fake_platform.h"
#include "testkit/run_program.h"

namespace navo {
namespace {

using testing::ScratchDir;

// The commands, each typed when the prompt is back.
const std::vector<std::string> kCommands = {"DIR\r", "HELLO\r", "DIR B:\r", "STAT\r"};

template <typename W>
W* FindTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w)) return found;
    return nullptr;
}

std::size_t Prompts(const std::string& page) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = page.find("A>", at)) != std::string::npos; at += 2) ++n;
    return n;
}

// The TTY page settings a run's output is shown with.
struct PageSettings {
    int32_t LineLength = 0;
    int16_t TabSpacing = 0, NewlineIs = 0;
    bool NoWrap = false, Ascii = false;
};

// What navo's TTY console on device 0 shows after the Boot button and the commands, with
// control bytes marked; `settings` gets its page settings.
std::string BootInNavo(const std::string& a, const std::string& b, PageSettings& settings) {
    std::string page;
    QTimer::singleShot(0, [&] {
        MainWindow* window = FindTopLevel<MainWindow>();
        if (window == nullptr) return;
        const auto quit = [window] { window->Menus().mnuFileExit->trigger(); };
        if (!window->DiskSide().Disks().MountDrive(1, a, "navo.dsk", false) ||
            !window->DiskSide().Disks().MountDrive(2, b, "navo-b.dsk", false))
            return quit();
        window->findChild<QPushButton*>(QStringLiteral("cmdBoot"))->click();
        auto* tty = FindTopLevel<TtyWindow>();
        if (tty == nullptr) return quit();
        TtyConsole& console = tty->Console();
        // Before the guest's first byte: the machine runs once this returns.
        console.ToggleShowControlCharacters();
        settings = {console.LineLength, console.TabSpacing, console.NewlineIs, console.NoWrap, console.Line.Ascii};
        // Types the next command at each new prompt; quits after the last one's prompt, or
        // when the guest stops answering.
        // The timers' callbacks hold the poll; it holds itself only weakly, so it is freed
        // once no timer is left.
        auto poll = std::make_shared<std::function<void(std::size_t, int)>>();
        *poll = [&, self = std::weak_ptr(poll), quit](std::size_t typed, int waitMs) {
            const auto poll = self.lock();
            page = FindTopLevel<TtyWindow>()->Console().Page().Text();
            const bool prompted = page.ends_with("A>") && Prompts(page) == typed + 1;
            if (prompted && typed == kCommands.size()) return quit();
            if (waitMs > 30000) return quit();
            if (prompted) {
                FindTopLevel<TtyWindow>()->Console().PasteAsInput(kCommands[typed]);
                return QTimer::singleShot(10, [poll, typed] { (*poll)(typed + 1, 0); });
            }
            QTimer::singleShot(10, [poll, typed, waitMs] { (*poll)(typed, waitMs + 10); });
        };
        (*poll)(0, 0);
    });
    EXPECT_EQ(RunNavo({QStringLiteral("same")}), 0);
    return page;
}

// The bytes as a TTY console of those settings shows them, control bytes marked.
std::string TtyPageOf(const std::string& bytes, const PageSettings& settings) {
    testing::FakePlatform host;
    Machine m(host);
    DeviceLayer devices(m);
    TtyConsole console(m, devices, 0);
    console.LineLength = settings.LineLength;
    console.TabSpacing = settings.TabSpacing;
    console.NewlineIs = settings.NewlineIs;
    console.NoWrap = settings.NoWrap;
    console.Line.Ascii = settings.Ascii;
    console.ShowControlCharacters = true;
    for (char c : bytes) {
        uint8_t b = static_cast<uint8_t>(c);
        console.OutPutByte(b);
    }
    return console.Page().Text();
}

TEST(SameMachine, NavoAndCpmrunBootTheSystemDiskToTheSameConsoleOutput) {
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ScratchDir dir;
    std::string log;
    ASSERT_TRUE(testing::CopySystemDisk(dir, "navo.dsk", {}, log)) << log;
    ASSERT_TRUE(testing::CopySystemDisk(dir, "cpmrun.dsk", {}, log)) << log;
    const std::string hello = "Hello from B:\r\n\x1A";
    dir.Write("HELLO.TXT", std::vector<uint8_t>(hello.begin(), hello.end()));
    ASSERT_TRUE(testing::CopySystemDisk(dir, "navo-b.dsk", {"HELLO.TXT"}, log)) << log;
    ASSERT_TRUE(testing::CopySystemDisk(dir, "cpmrun-b.dsk", {"HELLO.TXT"}, log)) << log;

    PageSettings shown;
    const std::string navo = BootInNavo(dir.File("navo.dsk"), dir.File("navo-b.dsk"), shown);
    ASSERT_GT(shown.LineLength, 0) << "navo's Boot button opened no TTY console";

    std::string typed;
    for (const std::string& c : kCommands) typed += c;
    const testing::RunResult cpmrun = testing::RunCpmRun({"--drive", "A=cpmrun.dsk", "--drive", "B=cpmrun-b.dsk", "--boot"},
                                                         testing::RunOptions().Stdin(typed).In(dir.File("")));
    ASSERT_EQ(cpmrun.Code, 0) << cpmrun.Err;

    // Both ran every command to the last prompt: the disk's programs answered.
    EXPECT_EQ(Prompts(navo), kCommands.size() + 1) << navo;
    EXPECT_NE(navo.find("This CP/M runs on a Z80."), std::string::npos) << navo;
    EXPECT_NE(navo.find("B: PIP      COM : STAT     COM : HELLO    TXT"), std::string::npos) << navo;
    EXPECT_NE(navo.find("Space: 1404k"), std::string::npos) << navo;
    EXPECT_EQ(TtyPageOf(cpmrun.Out, shown), navo);
}

}  // namespace
}  // namespace navo
