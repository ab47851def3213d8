/*
 * Joins one console to its menus and its painted screen. A menu command goes straight to the
 * console, which holds the state, and the result comes back through SyncNow. That runs when the
 * frame timer started by ModelChanged ends, after a triggered menu action, and when a hidden
 * window is shown. It fits the window if the screen's geometry generation has moved, paints the
 * changed cells and sets the menus from the console's definition. The window is registered as the
 * console's view from construction to destruction, so the console must outlive it.
 */
#include "terminals/ui/crt_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenuBar>
#include <QVBoxLayout>

#include "core/util/ui/font_dialog.h"
#include "iobus/ui/stored_font.h"
#include "terminals/char_table.h"
#include "terminals/terminal_texts.h"
#include "terminals/ui/crt_screen_widget.h"

namespace navo {

namespace {

QString Latin(const char* text) { return QString::fromLatin1(text); }

// The design font: a fixed-pitch font of 9 points.
QFont DesignFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(9);
    return f;
}

// Console bytes become text through the character table, not as Latin-1 or UTF-8. The length is
// passed along, so a zero character does not end the text.
QString TextOf(const std::string& bytes) {
    const std::u16string text = TextOfBytes(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The way back for pasted text. The view handed on points into the QString's own buffer, which
// stays valid because the text is not changed during the call.
std::string BytesOf(const QString& text) {
    return BytesOfText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

}  // namespace

CrtWindow::CrtWindow(CrtConsole& console, Platform& host, ConsoleWindowServices& services, CrtDialogs dialogs,
                     QWidget* parent)
    : ConsoleWindow(host, parent), console_(console), services_(services), dialogs_(std::move(dialogs)) {
    // The number keeps the windows of several consoles apart by name: device 3 gives "formCRT3".
    setObjectName(QStringLiteral("formCRT") + QString::number(console.DeviceNumber));
    setWindowTitle(QStringLiteral("CRT"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    screen_ = new CrtScreenWidget(console_, central);
    layout->addWidget(screen_);
    setCentralWidget(central);
    // A starting font, so that the cells have a size before the window is first shown; ShowWindow
    // then applies the stored font on top of it.
    screen_->SetScreenFont(DesignFont());
    BuildMenus();
    // Single shot: the timer runs once after a change and then rests, so an idle console causes no
    // ticks.
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, &CrtWindow::SyncNow);
    // Registered last, because a call from the console may reach the screen, the timer and the
    // menu items, which must all exist by then.
    console_.SetView(this);
}

// Takes the view away before the members go, so the console keeps no pointer to a destroyed
// window.
CrtWindow::~CrtWindow() { console_.SetView(nullptr); }

// Builds the menus once, from the constructor. The items whose state can change are kept in
// members for SyncMenus. dialogs_ must be filled already, since it decides here which dialog items
// are enabled.
void CrtWindow::BuildMenus() {
    CrtConsole& c = console_;
    QMenuBar* bar = menuBar();

    QMenu* terminal = bar->addMenu(QStringLiteral("Terminal"));
    AddItem(terminal, "Reset", "mnuReset", [&c] { c.ResetTerminal(); });
    terminal->addSeparator();
    QMenu* keyboard = terminal->addMenu(QStringLiteral("KeyBoard"));
    // The definition is read when the item is chosen, not when the menu is built, so the chooser
    // suggests the file name the console holds at that moment. The chooser's answer goes to the
    // console as it is.
    AddItem(keyboard, "Load ...", "mnuKbdLoad",
            [this, &c] { c.LoadKeyboardCommand(AskFile(c.Definition().LastKbdFile, "open", "kbd")); });
    AddItem(keyboard, "Save ...", "mnuKbdSave",
            [this, &c] { c.SaveKeyboardCommand(AskFile(c.Definition().LastKbdFile, "save", "kbd")); });
    kbdDefault_ = AddItem(keyboard, "Save As Default.Key", "mnuKbdSaveDefault", [&c] { c.SaveKeyboardAsDefault(); });
    AddItem(keyboard, "Return to Defaults", "mnuKbdDefaults", [&c] { c.LoadDefaultKeyboard(); });
    terminal->addSeparator();
    QMenu* fkeys = terminal->addMenu(QStringLiteral("Function Keys"));
    AddItem(fkeys, "Load ...", "mnuFkyLoad",
            [this, &c] { c.LoadFunctionKeysCommand(AskFile(c.Definition().LastFkyFile, "open", "fky")); });
    AddItem(fkeys, "Save ...", "mnuFkySave",
            [this, &c] { c.SaveFunctionKeysCommand(AskFile(c.Definition().LastFkyFile, "save", "fky")); });
    fkyDefault_ = AddItem(fkeys, "Save As Default.Fky", "mnuFkySaveDefault", [&c] { c.SaveFunctionKeysAsDefault(); });
    AddItem(fkeys, "Return to Defaults", "mnuFkyDefaults", [&c] { c.LoadDefaultFunctionKeys(); });
    terminal->addSeparator();
    QMenu* abilities = terminal->addMenu(QStringLiteral("Abilities"));
    AddItem(abilities, "Load ...", "mnuTabLoad",
            [this, &c] { c.LoadAbilitiesCommand(AskFile(c.Definition().LastTabFile, "open", "tab")); });
    AddItem(abilities, "Save ...", "mnuTabSave",
            [this, &c] { c.SaveAbilitiesCommand(AskFile(c.Definition().LastTabFile, "save", "tab")); });
    tabDefault_ = AddItem(abilities, "Save As Default.Tab", "mnuTabSaveDefault", [&c] { c.SaveAbilitiesAsDefault(); });
    AddItem(abilities, "Return to Defaults", "mnuTabDefaults", [&c] { c.LoadDefaultAbilities(); });
    terminal->addSeparator();
    AddItem(terminal, "Return to Defaults", "mnuAllDefaults", [&c] { c.ReturnAllToDefaults(); });

    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    AddItem(edit, "Clear Screen", "mnuClearScreen", [&c] { c.ClearScreenCommand(); });
    edit->addSeparator();
    AddItem(edit, "Copy Screen", "mnuCopyScreen", [this] { CopyScreen(); });
    edit->addSeparator();
    AddItem(edit, "Paste as Input", "mnuPasteInput", [this] { PasteAsInput(); });

    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    AddItem(tools, "Edit Abilities ...", "mnuEditAbilities", [this] {
        if (dialogs_.EditAbilities) dialogs_.EditAbilities(console_);
    })->setEnabled(static_cast<bool>(dialogs_.EditAbilities));
    AddItem(tools, "Edit Key Definitions ...", "mnuEditKeys", [this] {
        if (dialogs_.EditKeyDefinitions) dialogs_.EditKeyDefinitions(console_);
    })->setEnabled(static_cast<bool>(dialogs_.EditKeyDefinitions));

    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    AddItem(options, "Font ...", "mnuFont", [this] { ChooseFont(); });
    fixedFonts_ = AddItem(options, "Fixed Fonts Only", "mnuFixedFonts", [&c] { c.ToggleFixedFontsOnly(); }, true);
    options->addSeparator();
    QMenu* cursor = options->addMenu(QStringLiteral("Cursor"));
    static constexpr const char* kCursorCaptions[6] = {"None", "Vertical Line", "Horizontal Line", "Box", "Caret",
                                                       "Caret (Filled)"};
    // The position in the menu is the cursor type itself, 0 for "None" to 5 for "Caret (Filled)".
    // The handler copies t because the loop variable is gone when the item is chosen.
    for (int t = 0; t < 6; ++t)
        cursorItems_[t] = AddItem(cursor, kCursorCaptions[t], ("mnuCursor" + std::to_string(t)).c_str(),
                                  [&c, t] { c.SetCursorType(t); }, true);
    options->addSeparator();
    QMenu* order = options->addMenu(QStringLiteral("Cursor Order"));
    front_ = AddItem(order, "Front", "mnuCursorFront", [&c] { c.SetCursorFront(true); }, true);
    back_ = AddItem(order, "Back", "mnuCursorBack", [&c] { c.SetCursorFront(false); }, true);
    options->addSeparator();
    AddItem(options, "Colors ...", "mnuColors", [this, &c] {
        // The console is told and the whole image painted again whatever the dialog's outcome.
        // SyncNow alone would paint just the cells marked as changed and leave the others in the
        // old colours.
        if (dialogs_.EditColours) dialogs_.EditColours(c);
        c.ColoursChanged();
        screen_->FitToScreen();
    })->setEnabled(static_cast<bool>(dialogs_.EditColours));
    options->addSeparator();
    // The handler reads ansi_ through this when it runs, as the member is not yet assigned while
    // the item is being made. Qt flips a checkable action before it sends triggered, so
    // isChecked() is already the wanted new state.
    ansi_ = AddItem(options, "ANSI", "mnuANSI", [this, &c] { c.SetANSI(ansi_->isChecked()); }, true);

    QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
    line_ = AddLineMenus(settings, [&c](bool a) { c.SetASCII(a); }, [&c](int p) { c.SetParity(p); });
    settings->addSeparator();
    AddItem(settings, "I/O Properties ...", "mnuIOProps", [&c] { c.IOPropertiesCommand(); });
    settings->addSeparator();
    noWrap_ = AddItem(settings, "NoWrap", "mnuNoWrap", [&c] { c.ToggleNoWrap(); }, true);
    settings->addSeparator();
    AddItem(settings, "Set Tabs ...", "mnuSetTabs", [&c] { c.SetTabsCommand(); });
    AddItem(settings, "Clear ALL Tabs", "mnuClearTabs", [&c] { c.ClearAllTabsCommand(); });
    settings->addSeparator();
    autoLF_ = AddItem(settings, "AutoLF", "mnuAutoLF", [&c] { c.ToggleAutoLF(); }, true);
    autoCR_ = AddItem(settings, "AutoCR", "mnuAutoCR", [&c] { c.ToggleAutoCR(); }, true);
    settings->addSeparator();
    size80x24_ = AddItem(settings, "80x24", "mnu80x24", [&c] { c.ResizeScreen(80, 24); }, true);
    size80x25_ = AddItem(settings, "80x25", "mnu80x25", [&c] { c.ResizeScreen(80, 25); }, true);
    sizeCustom_ = AddItem(settings, "Custom ...", "mnuCustomSize", [&c] { c.CustomSizeCommand(); }, true);

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    AddItem(help, "CRT", "mnuHelpCRT", [this] { services_.ShowHelp(texts::kCrtHelpContext); });

    // This one sits on the menu bar itself and opens no menu: a click toggles the mode, and
    // SyncMenus changes its caption to show it.
    insert_ = bar->addAction(Latin(texts::kInsertCaption));
    insert_->setObjectName(QStringLiteral("mnuInsert"));
    connect(insert_, &QAction::triggered, this, [&c] { c.ToggleInsertMode(); });

    // Every command shows its effect at once.
    for (QAction* a : findChildren<QAction*>()) connect(a, &QAction::triggered, this, &CrtWindow::SyncNow);
}

std::string CrtWindow::AskFile(const std::string& suggested, const char* openSave, const char* extension) {
    return services_.GetFileName(suggested, openSave, extension);
}

// Sets every check mark from the model, which also corrects what Qt did on the click: choosing the
// checked "80x24" again unchecks it, and this checks it again. setChecked sends toggled but not
// triggered, so no command runs from here.
void CrtWindow::SyncMenus() {
    const CrtDefinition& d = console_.Definition();
    ShowLineChecks(line_, d.Ascii, d.Parity);
    for (int t = 0; t < 6; ++t) cursorItems_[t]->setChecked(console_.CursorMenuItem() == t);
    front_->setChecked(d.CursorFront);
    back_->setChecked(!d.CursorFront);
    ansi_->setChecked(d.ANSI);
    fixedFonts_->setChecked(console_.FixedFontsOnly);
    noWrap_->setChecked(d.NoWrap);
    autoLF_->setChecked(d.AutoLF);
    autoCR_->setChecked(d.AutoCR);
    // Exactly one of the three size items is checked: 80 x 25 checks its own item, while 132 x 24
    // or 80 x 43 checks "Custom ...".
    const bool is80 = d.Columns == 80 && (d.Lines == 24 || d.Lines == 25);
    size80x24_->setChecked(d.Columns == 80 && d.Lines == 24);
    size80x25_->setChecked(d.Columns == 80 && d.Lines == 25);
    sizeCustom_->setChecked(!is80);
    insert_->setText(Latin(d.InsertMode ? texts::kInsertingCaption : texts::kInsertCaption));
    insert_->setVisible(console_.InsertItemVisible());
    // The default files belong to one console: for device 2 the items read "Save as Default2.kbd",
    // ".fky" and ".tab", in place of the captions given in BuildMenus.
    const QString n = QString::number(console_.DeviceNumber);
    kbdDefault_->setText(QStringLiteral("Save as Default") + n + QStringLiteral(".kbd"));
    fkyDefault_->setText(QStringLiteral("Save as Default") + n + QStringLiteral(".fky"));
    tabDefault_->setText(QStringLiteral("Save as Default") + n + QStringLiteral(".tab"));
    setWindowTitle(QString::fromStdString(console_.Caption()));
}

// Works from the inside out: the image takes its new size first, then the central widget and last
// the window around it.
void CrtWindow::FitWindowToScreen() {
    screen_->FitToScreen();
    centralWidget()->adjustSize();
    adjustSize();
}

void CrtWindow::SyncNow() {
    // Everything is taken now, so a tick still pending would find nothing new; stopping it also
    // lets the next change start a full interval.
    frame_.stop();
    console_.ViewSynced();
    const uint32_t generation = console_.Screen().GeometryGeneration();
    // Fits the window just when the generation differs from the last one seen, so ordinary output
    // never undoes a size the user has given the window.
    if (generation != geometryGeneration_) {
        geometryGeneration_ = generation;
        FitWindowToScreen();
    }
    // Painted after the fit, since the image must have the new number of cells before changed
    // cells are painted into it.
    screen_->PaintChanges();
    SyncMenus();
}

// A running timer is left alone, not restarted, or steady output would put the painting off for as
// long as it lasts. With changes at 0, 5 and 12 ms, one sync at about 16 ms shows all three.
void CrtWindow::ModelChanged() {
    if (!frame_.isActive()) frame_.start();
}

void CrtWindow::Beep() { QApplication::beep(); }

void CrtWindow::ShowWindow() {
    // A window already on screen keeps its font, size and place and is just brought to the front.
    if (!isVisible()) {
        // The window loads: font, cell size, size from the screen, then its stored place.
        screen_->SetScreenFont(WithStoredFont(screen_->ScreenFont(), console_.Font()));
        // Forgets the generation last seen, so that SyncNow fits the window to the cell size of
        // the font just set even if the screen's geometry is unchanged. The stored place comes
        // afterwards, or the fit would override it.
        geometryGeneration_ = ~0u;
        SyncNow();
        RestorePlacement(console_.SettingsSection, false);
    }
    show();
    raise();
    activateWindow();
    // The screen widget is the one that takes the keys, so it needs the focus, not the window.
    screen_->setFocus();
}

// Bold, italic, underline and strike are variants the screen picks by cell attribute, so the base
// font must be plain. The size is saved as text that may hold a fraction, such as "10.5".
void CrtWindow::ApplyFont(const QFont& chosen) {
    QFont font = chosen;
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    console_.SaveFont(font.family().toStdString(), QString::number(font.pointSizeF()).toStdString());
    screen_->SetScreenFont(font);
    // Called directly because a new font changes the size of the cells, not their number, and
    // SyncNow fits by the geometry generation alone.
    FitWindowToScreen();
}

void CrtWindow::ChooseFont() {
    // The screen keeps the name and size alone: no style or effect is offered.
    FontDialog dialog(screen_->ScreenFont(), QColor(Qt::black),
                      {.FixedPitchOnly = console_.FixedFontsOnly, .Styles = false}, this);
    if (dialog.exec() == QDialog::Accepted) ApplyFont(dialog.ChosenFont());
}

void CrtWindow::CopyScreen() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(TextOf(console_.CopyScreenText()));
}

// Clipboard text passes through the character table first, so the console receives bytes in its
// own code.
void CrtWindow::PasteAsInput() { console_.PasteAsInput(BytesOf(QGuiApplication::clipboard()->text())); }

void CrtWindow::Activated() { console_.Activate(); }

void CrtWindow::UnloadWindow() {
    // A console that is not loaded has nothing to save, so a repeated call does nothing. The
    // placement is stored before the console unloads.
    if (!console_.Loaded()) return;
    SavePlacement(console_.SettingsSection, false);
    console_.Unload();
}

}  // namespace navo
