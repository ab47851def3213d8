// The whole program in this process: start-up with a profile, a run, and closing the
// window from the File menu, which saves the settings and ends the loop with code 0; a
// signal that ends it the same way, while the machine runs or a box waits for an answer.
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_box_service.h"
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

// SIGTERM, SIGHUP and SIGINT end the program as File > Exit does, through the event loop and
// without questions: with the machine running, and with a box or an input box waiting for
// an answer, which goes as Escape would answer it (its text to standard error). The
// settings are saved and the exit code is File > Exit's.
TEST(NavoProgram, ASignalEndsItAsFileExitDoesWithoutQuestions) {
    struct Case {
        const char* what;
        int signal;
        // Runs in the program's loop with the window up; calls `raise` where the signal
        // should come, and says what the program did meanwhile.
        std::function<std::string(MainWindow&, const std::function<void()>&)> scene;
        std::string expected;      // what the scene says it did
        bool machineRuns = false;  // when the signal comes
        std::string told;          // on standard error
    };
    QtBoxService boxes;
    // Timers of one case only: they go with it.
    std::unique_ptr<QObject> caseTimers;
    const auto later = [&caseTimers](int ms, const std::function<void()>& then) {
        QTimer::singleShot(ms, caseTimers.get(), then);
    };
    // Should the end not dismiss the box, it is answered after 5 s, so that the case fails
    // with that answer instead of waiting for ever.
    const auto answerLate = [&later] {
        later(5000, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Yes)->click();
            } else if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                input->setTextValue(QStringLiteral("late"));
                input->accept();
            }
        });
    };
    const Case cases[] = {
        {"while the machine runs", SIGTERM,
         [&](MainWindow& window, const std::function<void()>& raise) {
             window.PanelModel().RunButtonClick();
             later(50, raise);
             return std::string();
         },
         "", true, ""},
        {"while a message box asks", SIGHUP,
         [&](MainWindow&, const std::function<void()>& raise) {
             later(20, raise);
             answerLate();
             const MsgResult a = boxes.MessageBox("Keep the changes?", "Question", MsgButtons::YesNo, MsgIcon::Question);
             return std::string(a == MsgResult::No ? "No" : "another answer");
         },
         "No", false, "Question: Keep the changes?\n"},
        {"while an input box asks", SIGINT,
         [&](MainWindow&, const std::function<void()>& raise) {
             later(20, raise);
             answerLate();
             return boxes.InputBox("Input MHZ (1-100)", "Apparent CPU speed in MHZ", "4");
         },
         "", false, ""},
    };
    for (const Case& c : cases) {
        caseTimers = std::make_unique<QObject>();
        SettingsFolder settings;
        std::string did = "not reached";
        bool running = false;
        QTimer::singleShot(0, [&] {
            MainWindow* window = FindMainWindow();
            ASSERT_NE(window, nullptr);
            did = c.scene(*window, [&, window] {
                running = window->findChild<QPushButton*>(QStringLiteral("cmdStep"))->text() == "Stop";
                std::raise(c.signal);
            });
        });
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunNavo({QStringLiteral("sig")}), 0) << c.what;
        const std::string err = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(did, c.expected) << c.what;
        EXPECT_EQ(FindMainWindow(), nullptr) << c.what;
        EXPECT_EQ(running, c.machineRuns) << c.what;
        if (!c.told.empty()) {
            EXPECT_NE(err.find(c.told), std::string::npos) << err;
        }
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName("SIG"));
        EXPECT_EQ(ini.value(QStringLiteral("IO/SystemIOmap")).toString(), "2") << c.what;
        EXPECT_TRUE(ini.contains(QStringLiteral("Main/Top"))) << c.what;
    }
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
