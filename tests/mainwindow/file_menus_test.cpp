// The main window's memory image and definition file items and the mnemonics option.
#include <QFile>
#include <QSettings>

#include "debugger/debug_console.h"
#include "mainwindow/ui/qt_settings_store.h"
#include "testkit/file_bytes.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

QStringList VisibleItems(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions())
        if (a->isVisible()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
}

TEST(FileMenus, FileMenuItemsInOrderWithTheAttributeItemsHidden) {
    SettingsFolder folder;
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    EXPECT_EQ(VisibleItems(mm.mnuFile),
              (QStringList{"Load Memory...", "Load As ROM ...", "Save Memory ...", "-", "Load I/O Port ReMap ...",
                           "Save I/O Port ReMap ...", "-", "Clear Memory", "Clear I/O Port ReMap", "-",
                           "Load Data Definition ...", "Save Data Definition ...", "-", "Exit"}));
    EXPECT_FALSE(mm.mnuSaveMPA->isVisible() || mm.mnuSaveMPA->isEnabled());
    EXPECT_FALSE(mm.mnuLoadMPA->isVisible() || mm.mnuLoadMPA->isEnabled());
    EXPECT_EQ(VisibleItems(mm.mnuOptions).mid(0, 5),
              (QStringList{"Common Memory Setting ...", "Reset Settings ...", "Boot Settings ...",
                           "Load/Save Settings ...", "-"}));
    EXPECT_EQ(VisibleItems(mm.mnuOptions).back(), "Use Zilog Mnemonics");
}

TEST(FileMenus, LoadMemoryReadsAHexFileAndSetsTheExecutionAddress) {
    SettingsFolder folder;
    Program p("TEST");
    const QString file = folder.Path() + "/prog.hex";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(" 001 START 0100H\r\n$\r\n:03010000C3000138\r\n:00010000FF\r\n");
    out.close();
    p.files.Paths = {file.toStdString()};
    p.window->Menus().mnuLoadMemory->trigger();
    ASSERT_EQ(p.files.Requests.size(), 1u);
    EXPECT_EQ(p.files.Requests[0].Title, "Open Load Memory File");
    EXPECT_EQ(p.m.Mem.At(0x100, 0), 0xC3);
    EXPECT_EQ(p.Text("txtExecutionAddress"), "0100");
    Disassembler& dis = p.window->Disasm();
    EXPECT_EQ(dis.Symbols.Record(1).TrimmedName(), "START");
    EXPECT_EQ(dis.DisassembleInstruction(0x100, -1, 0), "C3 0001\tSTART\tjp\tSTART");
    EXPECT_EQ(p.window->LoadSave().SaveEnd, 0x102);

    // Clear Memory empties the symbols too.
    p.window->Menus().mnuClearMemory->trigger();
    EXPECT_EQ(dis.Symbols.SymbolCount(), 0);
    EXPECT_EQ(p.m.Mem.At(0x100, 0), 0);
}

// The go-to fields are the machine's go-to address: stored, loaded from an end record or
// typed, it is what a hex save ends with and where the console's go starts.
TEST(FileMenus, TheGoToFieldsAreWhatSavesEndWithAndWhereGoStarts) {
    SettingsFolder folder;
    {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName("TEST"));
        ini.setValue(QStringLiteral("Main/ExecutionAddress"), QStringLiteral("1234"));
        ini.setValue(QStringLiteral("Main/ExecutionBank"), QStringLiteral("2"));
    }
    Program p("TEST");
    p.Find<QCheckBox>("chkStep")->setChecked(true);  // go only positions
    DebugConsole console(p.m, p.window->Disasm(), p.window->DebuggerSide());
    console.Load();
    const std::string saved = folder.Path().toStdString() + "/saved.hex";
    LoadSaveValues& values = p.window->LoadSave();
    values.SaveAddress = 0x200;
    values.SaveSize = 1;
    // The end record and the stop status after "go".
    auto saveAndGo = [&] {
        EXPECT_TRUE(p.window->MemoryFiles().SaveMemoryFileNamed(saved));
        const std::string file = FileText(saved);
        console.TypeLine("go");
        return file.substr(file.rfind(':')) + p.Text("lblStatus").toStdString();
    };
    EXPECT_EQ(p.Text("txtExecutionAddress"), "1234");
    EXPECT_EQ(p.Text("txtExecutionBank"), "2");
    EXPECT_EQ(saveAndGo(), ":00123400BA\r\nStopped @ 2/1234");

    const std::string hex = folder.Path().toStdString() + "/prog.hex";
    QFile out(QString::fromStdString(hex));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(":03020000C30002F6\r\n:00020000FE\r\n");
    out.close();
    ASSERT_EQ(p.window->MemoryFiles().LoadMemoryFileNamed(hex, false), LoadOutcome::Loaded);
    EXPECT_EQ(p.Text("txtExecutionAddress"), "0200");
    EXPECT_EQ(saveAndGo(), ":00020000FE\r\nStopped @ 2/0200");

    p.Retype("txtExecutionAddress", "300");
    p.Retype("txtExecutionBank", "1");
    EXPECT_EQ(saveAndGo(), ":00030000FD\r\nStopped @ 1/0300");
}

TEST(FileMenus, MnemonicsOptionComesFromAndGoesToTheSettings) {
    SettingsFolder folder;
    {
        Program p("TEST");
        EXPECT_TRUE(p.window->Menus().mnuUseZilogNmemonics->isChecked());
        EXPECT_TRUE(p.window->Disasm().UseZilogMnemonics);
        p.window->Menus().mnuUseZilogNmemonics->trigger();
        EXPECT_FALSE(p.window->Disasm().UseZilogMnemonics);
        p.window->close();
    }
    Program again("TEST");
    EXPECT_FALSE(again.window->Disasm().UseZilogMnemonics);
    EXPECT_FALSE(again.window->Menus().mnuUseZilogNmemonics->isChecked());
}

TEST(FileMenus, MachineInitialisationEmptiesTheDisassemblersTables) {
    SettingsFolder folder;
    Program p("TEST");
    p.window->Disasm().Symbols.AddSymbol("X", 1, 0, 0);
    p.window->Disasm().Areas.SetDataArea(1, 0, 1, 0);
    p.sys.InitMachine();
    EXPECT_EQ(p.window->Disasm().Symbols.SymbolCount(), 0);
    EXPECT_EQ(p.window->Disasm().Areas.DataAreaCount(), 0);
}

TEST(FileMenus, ClearIORemapResetsBothTables) {
    SettingsFolder folder;
    Program p("TEST");
    p.io.Router.InPortRemap[4] = {9, 1};
    p.io.Router.OutPortRemap[5] = {9, 1};
    p.window->Menus().mnuClearIORemap->trigger();
    EXPECT_EQ(p.io.Router.InPortRemap[4].Port, 4);
    EXPECT_EQ(p.io.Router.OutPortRemap[5].Map, IOMapSystem);
}

}  // namespace
}  // namespace navo::testing
