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
        status = QString::fromStdString(window->StatusText());
        window->Panel().RunButtonClick();
        QTimer::singleShot(50, [&, window] {
            // 50 ms of running through NOPs at full speed.
            ranWhileOpen = window->Panel().RunButtonCaption() == "Stop";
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
