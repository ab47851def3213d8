#pragma once
// The whole program on a real (virtual) X screen, run by its own loop with a script of user
// actions, its settings in a folder of its own: for the tests of where windows open.

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mainwindow/ui/navo_program.h"
#include "mainwindow/ui/qt_settings_store.h"
#include "window_fixture.h"

namespace navo::testing {

// The shown top-level window of the type, or null.
template <typename T>
T* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(w); found != nullptr && found->isVisible()) return found;
    return nullptr;
}

inline std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class ScreenTest : public ::testing::Test {
protected:
    // A place of the program's profile ("test" on its command line, TEST in the store),
    // before the program starts: pixels stored as twips.
    void Store(const char* key, int pixels) {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName("TEST"));
        ini.setValue(QString::fromLatin1(key), QString::number(pixels * 15));
    }
    void Store(const char* key, const char* text) {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName("TEST"));
        ini.setValue(QString::fromLatin1(key), QString::fromLatin1(text));
    }
    // A setting of that profile as the program left it.
    std::string Stored(const char* key) {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName("TEST"));
        return ini.value(QString::fromLatin1(key)).toString().toStdString();
    }
    // Runs the program with profile "test" and a script of user actions played by its own
    // loop; the script ends by closing the main window.
    void RunProgram(const std::function<void(MainWindow&)>& script) {
        QTimer::singleShot(0, [&] {
            MainWindow* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<MainWindow*>(w)) window = main;
            if (window == nullptr) return ADD_FAILURE() << "no main window";
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            script(*window);
            window->Menus().mnuFileExit->trigger();
        });
        EXPECT_EQ(RunNavo({QStringLiteral("test")}), 0);
    }
    // Boots drive A: from a disk of boot sectors, as a user's first Boot: the TTY opens. The
    // boot sector is a NOP and HALTs (one of HALTs alone holds no loader and is refused).
    void Boot(MainWindow& window) {
        QByteArray bytes(160 * 72 * 128, '\x76');  // HALT
        bytes[5 * 128] = '\0';
        const QString path = settings.Path() + "/sys.dsk";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        ASSERT_TRUE(window.DiskSide().Disks().MountDrive(1, path.toStdString(), "sys.dsk", false));
        window.findChild<QPushButton*>(QStringLiteral("cmdBoot"))->click();
    }

    SettingsFolder settings;
};

}  // namespace navo::testing
