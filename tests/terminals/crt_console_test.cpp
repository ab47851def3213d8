// The CRT console as a whole: its first load with nothing stored, the settings it writes
// when it unloads and reads back, a reload that keeps screen and cursor, the device
// handed back to the generic device, and the commands that change its state.

#include "terminal_fixture.h"
#include "terminals/terminal_texts.h"

namespace navo::testing {
namespace {

// Drives one CRT console through its setters, menu commands and guest output, then checks the
// definition, the screen, the stored settings and the device table. The fixture hands each test a
// console that is already loaded on kDevice, so the first-load values are the baseline the later
// tests change. Dialogs are scripted through the host: a command takes its answers from
// InputAnswers, and Prompts and Boxes record what was shown. Unload both writes the settings and
// gives the device back, which is why the reload test sets the device type again before Show.
TEST_F(CrtTest, FirstLoadWithNothingStored) {
    const CrtDefinition& d = crt.Definition();
    EXPECT_EQ(crt.Caption(), " DEV3 - CRT  ");
    EXPECT_EQ(crt.SettingsSection, "CRT3");
    EXPECT_EQ(d.Columns, 80);
    EXPECT_EQ(d.Lines, 24);
    EXPECT_TRUE(d.ANSI);
    EXPECT_FALSE(d.Ascii);
    EXPECT_EQ(d.Parity, 0);
    EXPECT_TRUE(d.NoWrap);
    EXPECT_EQ(d.CursorType, 1);
    EXPECT_EQ(crt.CursorMenuItem(), 1);
    EXPECT_TRUE(d.CursorFront);
    EXPECT_EQ(crt.ColorsCode, 1);
    EXPECT_EQ(crt.ColorsName, "White");
    EXPECT_EQ(crt.Palette[0], 0x0F0F0Fu);
    EXPECT_EQ(crt.Palette[15], 0xFFFFFFu);
    EXPECT_EQ(crt.CursorColor, 255u);
    for (int c = 0; c < 80; ++c) EXPECT_EQ(crt.Screen().Cell(c, 5).TabStop, c % 8 == 0) << c;
    EXPECT_TRUE(d.LoadedBefore);
    EXPECT_TRUE(TxPending());
    EXPECT_FALSE(RxPending());
    EXPECT_EQ(CursorMarks(), 1);
}

TEST_F(CrtTest, UnloadSavesSettingsAndReleasesTheDevice) {
    // All five values differ from the first-load ones, so neither the stored strings nor the
    // second console below can pass by falling back to defaults.
    crt.SetASCII(true);
    crt.SetParity(2);
    crt.SetANSI(false);
    crt.SetCursorFront(false);
    crt.SetCursorType(3);
    crt.Unload();
    EXPECT_EQ(dev.ConsoleTypes[kDevice], ConsoleGeneric);
    EXPECT_EQ(host.ReadSetting("CRT3", "Ascii", ""), "True");
    EXPECT_EQ(host.ReadSetting("CRT3", "ANSI", ""), "False");
    EXPECT_EQ(host.ReadSetting("CRT3", "CursorFront", ""), "False");
    EXPECT_EQ(host.ReadSetting("CRT3", "FixedFontsOnly", ""), "True");
    EXPECT_EQ(host.ReadSetting("CRT3", "Parity", ""), "2");
    EXPECT_EQ(host.ReadSetting("CRT3", "CursorType", ""), "3");
    EXPECT_EQ(host.ReadSetting("CRT3", "TabSpacing", ""), "8");
    // Colours are stored as decimal text: 16777215 is 0xFFFFFF, the value of Palette[15] after the
    // first load.
    EXPECT_EQ(host.ReadSetting("CRT3", "ScreenColors15", ""), "16777215");
    EXPECT_EQ(host.ReadSetting("CRT3", "ColorsName", ""), "White");

    // The port bus no longer reaches the console: the generic device answers.
    EXPECT_EQ(dev.ConsoleWindowOf(kDevice), nullptr);

    // A new run reads them on its first load.
    CrtConsoleStores fresh;
    // This console has its own stores, so nothing carries over in memory and the values checked
    // below have to come from the saved settings.
    CrtConsole next(m, dev, fresh, kDevice, "");
    next.Load();
    EXPECT_TRUE(fresh.Definitions[kDevice].Ascii);
    EXPECT_FALSE(fresh.Definitions[kDevice].ANSI);
    EXPECT_EQ(fresh.Definitions[kDevice].Parity, 2);
    EXPECT_EQ(fresh.Definitions[kDevice].CursorType, 3);
}

TEST_F(CrtTest, ReloadKeepsScreenCursorAndDefinition) {
    // The position is one-based, row 2 and column 3, so the text starts at X 2, Y 1; five letters
    // later the cursor is at X 7.
    Out("\x1b[2;3HHello\x1b[1m");
    crt.Definition().FunctionKeys[0][0] = "changed";
    crt.ResizeScreen(100, 30);
    crt.Unload();
    // Unload left the device with the generic type, so it is made a CRT again before the console
    // is shown.
    dev.ConsoleTypes[kDevice] = ConsoleCRT;
    crt.Show();
    EXPECT_EQ(Line(1), "  Hello");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(7, 1));
    EXPECT_TRUE(crt.Screen().TextHI);
    EXPECT_EQ(crt.Definition().FunctionKeys[0][0], "changed");
    EXPECT_EQ(crt.Definition().Columns, 100);
    EXPECT_EQ(CursorMarks(), 1);
}

TEST_F(CrtTest, ResetKeepsSizeAndLineSettings) {
    crt.SetASCII(true);
    crt.SetParity(3);
    crt.SetAutoCR(true);
    crt.SetInsertMode(true);
    crt.ResizeScreen(90, 20);
    // Gives the reset something to undo: bright green text, where TextColorIndex has to return to
    // 7, and a cursor away from the origin.
    Out("\x1b[1;32mtext");
    crt.PasteAsInput("pending");
    crt.ResetTerminal();
    const CrtDefinition& d = crt.Definition();
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(0, 0));
    EXPECT_FALSE(d.AutoCR || d.InsertMode || crt.Screen().TextHI);
    EXPECT_TRUE(d.Ascii);
    EXPECT_EQ(d.Parity, 3);
    EXPECT_EQ(d.Columns, 90);
    EXPECT_EQ(d.TextColorIndex, 7);
    EXPECT_FALSE(RxPending());
}

TEST_F(CrtTest, CopyScreenIsEveryCellOfEveryLine) {
    Out("ab\r\n\xE9");
    const std::string text = crt.CopyScreenText();
    EXPECT_EQ(text.size(), 1968u);
    EXPECT_EQ(text.substr(0, 4), "ab  ");
    EXPECT_EQ(text.substr(80, 3), "\r\n\xE9");
    EXPECT_EQ(text.substr(1966), "\r\n");
}

TEST_F(CrtTest, TabCommands) {
    host.InputAnswers = {"4"};
    crt.SetTabsCommand();
    ASSERT_EQ(host.Prompts.size(), 1u);
    EXPECT_EQ(host.Prompts[0].Text, "Input Enter spacing between tabs  (1-79) ");
    EXPECT_EQ(host.Prompts[0].Title, "Set Tabs");
    EXPECT_EQ(crt.TabSpacing, 4);
    // Column 4 is a stop at spacing 4 but not at the initial 8, so this proves the stops were laid
    // out again.
    EXPECT_TRUE(crt.Screen().Cell(4, 7).TabStop);
    crt.ClearAllTabsCommand();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "All tab stops have been cleared");
    EXPECT_EQ(host.Boxes[0].Title, "Clear Tab Stops");
    EXPECT_FALSE(crt.Screen().AnyTabStop());
    // Clearing removes the stops but not the spacing, so the next command still has a non-zero
    // value to work from.
    EXPECT_EQ(crt.TabSpacing, 4);
    crt.TabSpacing = 0;
    crt.SetTabsCommand();  // does nothing while the spacing is 0
    EXPECT_EQ(host.Prompts.size(), 1u);
}

TEST_F(CrtTest, CustomSizeAsksColumnsThenLines) {
    // 200 is above the limit of 133, so it brings an error box and a second columns prompt, which
    // takes 132. The empty answer to the lines prompt leaves 24 in place.
    host.InputAnswers = {"200", "132", ""};
    crt.CustomSizeCommand();
    EXPECT_EQ(host.Prompts.size(), 3u);
    EXPECT_EQ(host.Prompts[0].Text, "Input New Number of Columns (4-133) ");
    EXPECT_EQ(host.Prompts[2].Text, "Input New Number of Lines (1-67) ");
    EXPECT_EQ(host.Boxes.at(0).Title, "New Number of Columns Size Error");
    EXPECT_EQ(crt.Definition().Columns, 132);
    EXPECT_EQ(crt.Definition().Lines, 24);
}

TEST_F(CrtTest, SettersStoreAnyValueAndTickOnlyValidItems) {
    crt.SetParity(5);
    EXPECT_EQ(crt.Definition().Parity, 5);
    crt.SetCursorType(2);
    // 7 matches no cursor item: the stored type stays 2, yet the menu is left with no tick,
    // reported as -1.
    crt.SetCursorType(7);
    EXPECT_EQ(crt.Definition().CursorType, 2);
    EXPECT_EQ(crt.CursorMenuItem(), -1);
    crt.ToggleNoWrap();
    crt.ToggleNoWrap();
    EXPECT_TRUE(crt.Definition().NoWrap);
    crt.InitDefinitions();
    EXPECT_EQ(crt.Definition().GotoSize, 3);
    EXPECT_TRUE(crt.Definition().NoWrap);
}

TEST_F(CrtTest, ActivationNamesTheActiveConsole) {
    // Starts from another device number, so the expected value has to come from Activate.
    dev.ActiveConsole = 0;
    crt.Activate();
    EXPECT_EQ(dev.ActiveConsole, kDevice);
}

}  // namespace
}  // namespace navo::testing
