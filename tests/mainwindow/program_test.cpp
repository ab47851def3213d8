// The whole program in this process: start-up with a profile, a run, and closing the
// window from the File menu, which saves the settings and ends the loop with code 0.
#include <QApplication>
#include <QSettings>
#include <QTimer>

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/navo_program.h"
#include "mainwindow/ui/qt_settings_store.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

MainWindow* FindMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MainWindow*>(w)) return main;
    return nullptr;
}

TEST(NavoProgram, StartsRunsAndEndsWhenTheWindowCloses) {
    SettingsFolder settings;
    QString caption;
    QString status;
    bool ranWhileOpen = false;

    // A script of window events, played by the program's own loop.
    QTimer::singleShot(0, [&] {
        MainWindow* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        caption = window->windowTitle();
        status = QString::fromStdString(window->Panel().StatusText());
        window->PanelModel().RunButtonClick();
        QTimer::singleShot(50, [&, window] {
            // 50 ms of running through NOPs at full speed.
            auto* runButton = window->findChild<QPushButton*>(QStringLiteral("cmdStep"));
            ranWhileOpen = runButton->text() == "Stop";
            window->Menus().mnuFileExit->trigger();
        });
    });
    EXPECT_EQ(RunNavo({QStringLiteral("test-1"), QStringLiteral("ignored")}), 0);

    EXPECT_EQ(caption, "TEST1 - Ready");
    EXPECT_EQ(status, "Stopped @ 0/0000");
    EXPECT_TRUE(ranWhileOpen);
    EXPECT_EQ(FindMainWindow(), nullptr) << "the window is gone with the program";

    QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                  QtSettingsStore::ApplicationName("TEST1"));
    EXPECT_EQ(ini.value(QStringLiteral("Main/InstructionSet")).toString(), "0");
    EXPECT_EQ(ini.value(QStringLiteral("IO/SystemIOmap")).toString(), "2");
    EXPECT_TRUE(ini.contains(QStringLiteral("Main/Top")));
}

}  // namespace
}  // namespace navo::testing

namespace navo::testing {
namespace {

// Device 3 stored as a CRT and device 4 as a TTY: start-up shows both windows, and the
// program's end unloads them, which writes their settings.
TEST(NavoProgram, ShowsAndUnloadsTheStoredTerminalWindows) {
    SettingsFolder settings;
    const QString app = QtSettingsStore::ApplicationName("TEST2");
    {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"), app);
        ini.setValue(QStringLiteral("Devices/ConsoleType3"), QStringLiteral("2"));
        ini.setValue(QStringLiteral("Devices/ConsoleType4"), QStringLiteral("1"));
    }
    QStringList captions;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().contains(QStringLiteral(" DEV"))) captions << w->windowTitle();
        FindMainWindow()->Menus().mnuFileExit->trigger();
    });
    EXPECT_EQ(RunNavo({QStringLiteral("test-2")}), 0);
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("TEST2 DEV3 - CRT  "), QStringLiteral("TEST2 DEV4 - TTY")}));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->windowTitle().contains(QStringLiteral(" DEV"))) << "a console window outlived the program";

    QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"), app);
    EXPECT_EQ(ini.value(QStringLiteral("CRT3/ANSI")).toString(), "True");
    EXPECT_EQ(ini.value(QStringLiteral("CRT3/CursorType")).toString(), "1");
    EXPECT_EQ(ini.value(QStringLiteral("TTY4/LineLength")).toString(), "80");
    // The stored console types are the ones the main window wrote before the windows unloaded.
    EXPECT_EQ(ini.value(QStringLiteral("Devices/ConsoleType3")).toString(), "2");
}

}  // namespace
}  // namespace navo::testing
