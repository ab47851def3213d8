// The main settings survive a restart under their profile: written by one window, read
// back by the next; profiles stay apart; unreadable stored values fall back.
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include "mainwindow/ui/qt_settings_store.h"
#include "core/util/ui/window_place.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    // The profile's INI file, read directly.
    QString Stored(const char* profile, const char* key) {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName(profile));
        return ini.value(QString::fromLatin1(key), QStringLiteral("<missing>")).toString();
    }
    void Store(const char* profile, const char* key, const QString& value) {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName(profile));
        ini.setValue(QString::fromLatin1(key), value);
    }

    SettingsFolder settings;
};

TEST_F(WindowSettingsTest, ClosingWritesTheUnloadSettingsAndANewWindowReadsThemBack) {
    {
        Program first("TEST");
        first.window->Menus().mnuIS8080->trigger();
        first.window->Menus().mnuIOreturn00->trigger();
        first.window->Menus().mnuMap[5]->trigger();
        first.io.Devices.ConsoleTypes[3] = 2;
        first.Retype("txtExecutionAddress", "4000");
        first.window->Menus().mnuSaveGotoSettings->trigger();
        first.window->setGeometry(QRect(QPoint(120, 90), first.window->size()));
        first.window->close();
        EXPECT_TRUE(first.m.Run.QuitRequested);
    }
    EXPECT_EQ(Stored("TEST", "Main/InstructionSet"), "1");
    EXPECT_EQ(Stored("TEST", "IO/UnusedPortValue"), "0");
    EXPECT_EQ(Stored("TEST", "IO/SystemIOmap"), "5");
    EXPECT_EQ(Stored("TEST", "Devices/ConsoleType3"), "2");
    EXPECT_EQ(Stored("TEST", "Main/ExecutionAddress"), "4000");
    EXPECT_EQ(Stored("TEST", "Main/UseZilogNmemonics"), "True");
    EXPECT_EQ(Stored("TEST", "Disk/DiskClockCompare"), "1");
    EXPECT_EQ(Stored("TEST", "DropZone/DropFor"), "2");
    EXPECT_EQ(Stored("TEST", "Main/Left"), QString::number(120 * 15));
    EXPECT_EQ(Stored("TEST", "Main/Top"), QString::number(90 * 15));

    Program second("TEST");
    EXPECT_EQ(second.m.InstructionSet, 1);
    EXPECT_TRUE(second.window->Menus().mnuIS8080->isChecked());
    EXPECT_EQ(second.io.Router.UnusedPortValue, 0);
    EXPECT_TRUE(second.window->Menus().mnuIOreturn00->isChecked());
    EXPECT_FALSE(second.window->Menus().mnuIOreturnFF->isChecked());
    EXPECT_EQ(second.io.Router.SystemIOmap, 5);
    EXPECT_TRUE(second.window->Menus().mnuMap[5]->isChecked());
    EXPECT_FALSE(second.window->Menus().mnuMap[2]->isChecked());
    EXPECT_EQ(second.io.Devices.ConsoleTypes[3], 2);
    EXPECT_EQ(second.Text("txtExecutionAddress"), "4000");
}

TEST_F(WindowSettingsTest, TheWindowOpensWhereItWasClosedStartAfterStart) {
    {
        Program first("TEST");
        // No place stored: the program gives it none, the window manager places it.
        EXPECT_FALSE(first.window->testAttribute(Qt::WA_Moved));
        first.window->setGeometry(QRect(QPoint(120, 90), first.window->size()));
        first.window->close();
    }
    for (int start = 1; start <= 3; ++start) {
        Program next("TEST");
        EXPECT_EQ(next.window->geometry().topLeft(), QPoint(120, 90)) << "start " << start;
        next.window->close();
        EXPECT_EQ(Stored("TEST", "Main/Left"), QString::number(120 * 15)) << "start " << start;
        EXPECT_EQ(Stored("TEST", "Main/Top"), QString::number(90 * 15)) << "start " << start;
    }
}

TEST_F(WindowSettingsTest, APlaceNotWhollyOnTheScreenIsMovedOntoIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        int Left, Top;
    } places[] = {{screen.left(), screen.top()},                       // title bar above the screen
                  {screen.left() - 15, screen.top() - 20},             // where the window used to creep to
                  {screen.right() - 100, screen.top() + 40},           // a little past the right edge
                  {screen.right() + 100, screen.top() + 100}};         // a screen no longer attached
    for (const auto& place : places) {
        Store("TEST", "Main/Left", QString::number(place.Left * 15));
        Store("TEST", "Main/Top", QString::number(place.Top * 15));
        Program p("TEST");
        // No window manager frames it here: the frame is taken as the one first expected.
        const QRect frame = p.window->geometry().marginsAdded(kLeastFrame);
        EXPECT_TRUE(screen.contains(frame)) << place.Left << "," << place.Top << ": " << frame.x() << ","
                                            << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    Store("TEST", "Main/Top", QString::number((screen.top() + 40) * 15));
    Store("TEST", "Main/Left", QString::number((screen.left() + 40) * 15));
    Program p("TEST");
    EXPECT_EQ(p.window->geometry().topLeft(), screen.topLeft() + QPoint(40, 40));
}

TEST_F(WindowSettingsTest, SettingsAreSavedOnceWhenTheWindowCloses) {
    Program p("TEST");
    p.window->close();
    EXPECT_EQ(Stored("TEST", "Main/InstructionSet"), "0");
    // Whatever changes the store afterwards is not overwritten by a second save, not even
    // when the window system asks the window to close once more.
    Store("TEST", "Main/InstructionSet", QStringLiteral("1"));
    QCloseEvent again;
    QApplication::sendEvent(p.window.get(), &again);
    p.window.reset();
    EXPECT_EQ(Stored("TEST", "Main/InstructionSet"), "1");
}

TEST_F(WindowSettingsTest, ProfilesKeepTheirOwnValues) {
    {
        Program test("TEST");
        test.window->Menus().mnuMap[0]->trigger();
        test.window->close();
    }
    {
        Program other("OTHER");
        EXPECT_EQ(other.io.Router.SystemIOmap, 2) << "a new profile starts from the defaults";
        other.window->Menus().mnuMap[6]->trigger();
        other.window->close();
    }
    EXPECT_EQ(Stored("TEST", "IO/SystemIOmap"), "0");
    EXPECT_EQ(Stored("OTHER", "IO/SystemIOmap"), "6");
    Program again("TEST");
    EXPECT_EQ(again.io.Router.SystemIOmap, 0);
    EXPECT_TRUE(QFile::exists(again.host.Settings().FileName()));
    EXPECT_TRUE(again.host.Settings().FileName().endsWith(QStringLiteral("/Navo/NavoTEST.ini")));
}

TEST_F(WindowSettingsTest, CorruptStoredValuesFallBackToTheirDefaults) {
    Store("TEST", "Main/InstructionSet", QStringLiteral("eighty"));
    Store("TEST", "IO/UnusedPortValue", QStringLiteral("zero"));
    Store("TEST", "IO/SystemIOmap", QStringLiteral("1,2"));
    Store("TEST", "Main/CommonStart", QStringLiteral("XYZ"));  // hex: 0
    Store("TEST", "Main/Top", QStringLiteral("far away"));
    Program p("TEST");
    EXPECT_EQ(p.m.InstructionSet, 0);
    EXPECT_TRUE(p.window->Menus().mnuISZ80->isChecked());
    EXPECT_EQ(p.io.Router.UnusedPortValue, 0xFF);
    EXPECT_EQ(p.io.Router.SystemIOmap, 2);
    EXPECT_TRUE(p.window->Menus().mnuMap[2]->isChecked());
    EXPECT_EQ(p.m.Mem.CommonStart, 0);
    EXPECT_EQ(p.m.Mem.CommonEnd, 0xFA);
}

TEST_F(WindowSettingsTest, SettingsThatCannotBeWrittenAreReported) {
    // A file where the profile's folder belongs: nothing can be written there.
    QFile blocker(settings.Path() + QStringLiteral("/Navo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Program p("TEST");
    p.window->close();
    ASSERT_EQ(p.boxes.Messages.size(), 1u);
    EXPECT_EQ(p.boxes.Messages[0].Text,
              "The settings could not be saved to " + p.host.Settings().FileName().toStdString() + ".");
    EXPECT_EQ(p.boxes.Messages[0].Title, "Navo");
}

// What QSettings hands back for an INI value reads as the same text before and after
// QSettings writes the file again (as it does when the program ends).
TEST(QtSettingsStoreText, AValueReadsTheSameBeforeAndAfterTheFileIsRewritten) {
    const struct {
        const char* Line;
        std::optional<QString> Text;
    } cases[] = {
        {"5", QStringLiteral("5")},
        {"@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)", QStringLiteral("1")},          // an int
        {"@Variant(\\0\\0\\0\\x1\\x1)", QStringLiteral("true")},                      // a bool
        {"@Variant(\\0\\0\\0\\x82\\0\\x5)", QStringLiteral("5")},                   // a short
        {"@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x3)",
         QStringLiteral("3")},                                                            // a one-item list
        {"a,b", std::nullopt},
        {"@Rect(1 2 3 4)", std::nullopt},
        {"@Invalid()", std::nullopt},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString first = dir.filePath(QStringLiteral("first.ini"));
        const QString rewritten = dir.filePath(QStringLiteral("rewritten%1.ini").arg(&c - cases));
        QFile::remove(first);
        {
            QFile ini(first);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QByteArray("[Main]\nValue=") + c.Line + "\n");
        }
        std::optional<QString> before;
        {
            QSettings store(first, QSettings::IniFormat);
            before = QtSettingsStore::SettingText(store.value(QStringLiteral("Main/Value")));
            store.setValue(QStringLiteral("Main/Other"), QStringLiteral("x"));
        }
        // A new name, so that QSettings reads the rewritten file afresh.
        ASSERT_TRUE(QFile::copy(first, rewritten));
        QSettings again(rewritten, QSettings::IniFormat);
        EXPECT_EQ(before, c.Text) << c.Line;
        EXPECT_EQ(QtSettingsStore::SettingText(again.value(QStringLiteral("Main/Value"))), c.Text) << c.Line;
    }
}

TEST_F(WindowSettingsTest, SaveMenuWritesEachGroup) {
    Program p("TEST");
    p.Retype("txtExecutionBank", "3");
    p.m.Mem.CommonStart = 0xE0;
    p.window->LoadSave().LoadCode = false;  // the live value the load/save dialog edits
    p.window->Menus().mnuSaveAll->trigger();
    EXPECT_EQ(Stored("TEST", "Main/ExecutionBank"), "3");
    EXPECT_EQ(Stored("TEST", "Main/CommonStart"), "E0");
    EXPECT_EQ(Stored("TEST", "Main/LoadCode"), "False");
    EXPECT_EQ(Stored("TEST", "Main/BootSector"), "6");
    EXPECT_EQ(Stored("TEST", "Main/ResetAddress"), "0");
    EXPECT_EQ(Stored("TEST", "Main/InstructionSet"), "<missing>") << "kept for the unload";
}

TEST_F(WindowSettingsTest, OptionsMenuNamesTheMapsAndChecksTheChoices) {
    Program p("TEST");
    const MainMenus& menus = p.window->Menus();
    emit menus.mnuOptions->aboutToShow();
    EXPECT_EQ(menus.mnuMap[0]->text(), "Navo+D80Ide32");
    EXPECT_EQ(menus.mnuMap[6]->text(), "Real Hardware (Map6)");
    EXPECT_TRUE(menus.mnuMap[2]->isChecked());
    // Choosing the checked item again keeps it; a guest's map outside 0 to 6 checks none.
    menus.mnuMap[2]->trigger();
    EXPECT_TRUE(menus.mnuMap[2]->isChecked());
    EXPECT_EQ(p.io.Router.SystemIOmap, 2);
    p.io.Router.SelectIOMap(9);
    for (QAction* item : menus.mnuMap) EXPECT_FALSE(item->isChecked());
    menus.mnuIOreturnFF->trigger();
    EXPECT_TRUE(menus.mnuIOreturnFF->isChecked());
    EXPECT_EQ(p.io.Router.UnusedPortValue, 0xFF);
}

TEST_F(WindowSettingsTest, NumberDialogsStoreTheirAnswer) {
    Program p("TEST");
    p.boxes.Answers = {"0", "8"};
    p.window->Menus().mnuMHZ->trigger();
    EXPECT_EQ(p.m.TStatesPer1us, 8);
    EXPECT_EQ(p.m.TStatesPer1ms, 8000);
    EXPECT_EQ(p.boxes.Prompts.size(), 2u);
    p.boxes.Answers = {"17", "2"};
    p.window->Menus().mnuMaxDrives->trigger();
    EXPECT_EQ(p.boxes.Prompts.size(), 4u);
    // A refused answer only brings the question back.
    EXPECT_EQ(p.boxes.Messages.size(), 0u);
    p.boxes.Answers = {"12"};
    p.window->Menus().mnuMaxCRTs->trigger();
    p.boxes.Answers = {""};
    p.window->Menus().mnuMaxCRTs->trigger();
    EXPECT_EQ(p.window->Settings().MaxCRTs, 12);
    EXPECT_EQ(Stored("TEST", "Devices/MHZ"), "8");
    EXPECT_EQ(Stored("TEST", "Drives/MaxDrives"), "2");
    EXPECT_EQ(Stored("TEST", "Devices/MaxCRTs"), "12");

    // The speed is not read back: every start runs at 4 MHz.
    p.window->close();
    Program next("TEST");
    EXPECT_EQ(next.m.TStatesPer1us, 4);
    EXPECT_EQ(next.sys.Disks.MaxDrives(), 2);
}

}  // namespace
}  // namespace navo::testing
