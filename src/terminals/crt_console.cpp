/*
 * Joins the screen, keyboard and two output interpreters of one CRT console around a shared
 * definition, and connects them to the device layer, the settings and the definition files. Output
 * bytes go through the ANSI interpreter or directly to the abilities one, and input bytes come
 * from the keyboard. Load has two paths, chosen by LoadedBefore: the first builds everything from
 * settings and default files, later ones restore what Unload stored. Most setters change the
 * definition and then call Touch.
 */
#include "terminals/crt_console.h"

#include <filesystem>

#include "core/file_utils.h"
#include "core/settings_table.h"
#include "iobus/console_window_common.h"
#include "core/machine.h"
#include "iobus/device_layer.h"
#include "terminals/crt_definition_files.h"
#include "terminals/terminal_texts.h"

namespace navo {

namespace {

// The name of a file without its folder.
std::string FileNamePart(const std::string& path) {
    // Both separators count, so the later of a slash and a backslash ends the folder; a path with
    // neither is returned whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Numbers are padded to two digits: ScreenColors03, ScreenColors12.
std::string PaletteKey(int i) { return (i < 10 ? "ScreenColors0" : "ScreenColors") + std::to_string(i); }

}  // namespace

CrtPalette DefaultCrtPalette() {
    CrtPalette p{};
    for (int i = 0; i < kPaletteSize; ++i) {
        // The greys run from 15 at entry 0 to 255 at entry 15, so the darkest is not quite black.
        // They are also the defaults of the palette keys in SettingsFields.
        const uint32_t grey = static_cast<uint32_t>(i * 16 + 15);
        p[i] = grey | grey << 8 | grey << 16;
    }
    return p;
}

CrtConsole::CrtConsole(Machine& m, DeviceLayer& devices, CrtConsoleStores& stores, int device,
                       std::string defaultFolder)
    : DeviceConsole(devices),
      m_(m),
      stores_(stores),
      def_(stores.Definitions[static_cast<std::size_t>(device & 15)]),
      defaultFolder_(std::move(defaultFolder)),
      screen_(def_),
      keyboard_(def_, *this),
      abilities_(def_, screen_, *this),
      ansi_(def_, screen_, abilities_, keyboard_) {
    // The same mask picks the definition in the initialiser list, so number and definition agree:
    // device 17 becomes 1 and uses slot 1.
    DeviceNumber = device & 15;
}

Platform& CrtConsole::Host() { return m_.Host; }

// ---- ConsoleDevice ------------------------------------------------------------------------

uint8_t CrtConsole::InputByte() {
    const uint8_t b = keyboard_.InputByte();
    Touch();
    return b;
}

void CrtConsole::OutPutByte(uint8_t& value) {
    // The ANSI interpreter itself forwards ordinary bytes to abilities_, so the console's own
    // codes work in both modes.
    if (def_.ANSI) {
        ansi_.Byte(value);
    } else {
        abilities_.Byte(value);
    }
    // The byte has been processed completely by now, so the transmitter can be reported empty at
    // once.
    SetStatus(StatusTxEmpty);
    Touch();
}

void CrtConsole::Show() {
    // Loading waits for the first showing, and happens again after an Unload.
    if (!loaded_) Load();
    if (view_ != nullptr) view_->ShowWindow();
}

void CrtConsole::Beep() {
    if (view_ != nullptr) view_->Beep();
}

// ---- Life cycle ---------------------------------------------------------------------------

void CrtConsole::ResetInputAndInterpreters() {
    // All three can hold something unfinished: an escape sequence, pending key bytes or ANSI
    // parameters. Leftovers would swallow or alter the first bytes after a load or reset.
    abilities_.Reset();
    keyboard_.ClearPending();
    ansi_.ResetAnsiParser();
}

// The keys read on the first load of the window and those read with the palette.
enum CrtGroup : int { kFirstLoad, kColours };

// Every key of the window's section, in the order they are saved.
std::vector<SettingsField> CrtConsole::SettingsFields() {
    using F = SettingForm;
    // Each row ties a key to a member and a default. The group only decides when Load reads the
    // row; saving writes both groups, so a new setting needs just one row here.
    std::vector<SettingsField> rows = {
        SettingsField{"ColorsCode", F::Decimal, ColorsCode, 1}.Group(kColours),
        SettingsField{"ColorsName", F::Text, ColorsName, "White"}.Group(kColours),
        SettingsField{"ANSI", F::Bool, def_.ANSI, true}.Group(kFirstLoad),
        SettingsField{"CursorFront", F::Bool, def_.CursorFront, true}.Group(kColours),
        SettingsField{"CursorType", F::Decimal, def_.CursorType, 1}.Group(kColours),
        SettingsField{"CursorColor", F::Decimal, CursorColor, 255}.Group(kColours),
        SettingsField{"Ascii", F::Bool, def_.Ascii, false}.Group(kFirstLoad),
        SettingsField{"Parity", F::Decimal, def_.Parity, 0}.Group(kFirstLoad),
        SettingsField{"TabSpacing", F::Decimal, TabSpacing, 8}.Group(kFirstLoad),
        SettingsField{"FixedFontsOnly", F::Bool, FixedFontsOnly, true}.Group(kFirstLoad),
    };
    const CrtPalette grey = DefaultCrtPalette();
    for (int i = 0; i < kPaletteSize; ++i)
        rows.push_back(SettingsField{PaletteKey(i), F::Decimal, Palette[i], grey[i]}.Group(kColours));
    return rows;
}

void CrtConsole::ReadFirstLoadSettings() {
    ReadSection(Host(), SettingsSection, SettingsFields(), kFirstLoad);
    // A spacing of 0 leaves the tab stops as they are.
    if (TabSpacing != 0) screen_.SetTabStopsPeriodic(TabSpacing);
}

void CrtConsole::ReadColourSettings() { ReadSection(Host(), SettingsSection, SettingsFields(), kColours); }

void CrtConsole::Load() {
    // Taken now because LoadedBefore is set at the end of this function, while the branches below
    // still need the old value.
    const bool first = !def_.LoadedBefore;
    // Must precede the reads below, which look up their keys in this section.
    SettingsSection = ConsoleSettingsSection(texts::kCrtSectionWord, DeviceNumber);
    RebuildCaption();
    if (first) {
        screen_.Inverse = screen_.Bold = screen_.Strike = screen_.Underline = screen_.Italic = false;
        SetInsertMode(false);
    }
    keyboard_.CtrlLetter = -1;
    if (!first) RestoreScreenState();
    if (first) ReadFirstLoadSettings();
    SetStatus(StatusTxEmpty);
    SetStatus(StatusRxEmpty);
    ResetInputAndInterpreters();
    if (first) {
        def_.Lines = 0;
        def_.Columns = 0;
        def_.TextColorIndex = 7;
        def_.BackColorIndex = 0;
    }
    // On a first load the palette is not read yet: both colours are black.
    TakeWindowColours();
    if (first) {
        screen_.ClearScreenBuffer();
        // Read after ClearScreenBuffer, so the palette and cursor colour settings are in place
        // before the final ClearScreen.
        ReadColourSettings();
        // The default files come after the first-load settings, so a value that an abilities file
        // carries replaces the one read from the settings.
        LoadDefaultAbilities();
        LoadDefaultFunctionKeys();
        LoadDefaultKeyboard();
        screen_.ClearScreen();
    } else {
        // The first path gets its size from LoadDefaultAbilities; a reload uses the size still
        // held in the definition.
        ResizeScreen(def_.Columns, def_.Lines);
    }
    screen_.UpdateCursor();
    // The setters are given the values the definition already has. They run for their other
    // effects, such as the cursor menu item that SetCursorType derives.
    SetAutoLF(def_.AutoLF);
    SetAutoCR(def_.AutoCR);
    SetInsertMode(def_.InsertMode);
    SetScrollLock(def_.ScrollLock);
    SetNoWrap(def_.NoWrap);
    SetASCII(def_.Ascii);
    SetParity(def_.Parity);
    SetCursorFront(def_.CursorFront);
    SetCursorType(def_.CursorType);
    // From here on, Load takes the restoring path, even after an Unload.
    def_.LoadedBefore = true;
    loaded_ = true;
    screen_.RepaintRegion(-1, -1, -1, -1);
    Touch();
}

void CrtConsole::SaveSettings() { WriteSection(Host(), SettingsSection, SettingsFields()); }

void CrtConsole::Unload() {
    // A second call would release the device again and overwrite the stored state.
    if (!loaded_) return;
    SaveScreenState();
    ReleaseConsoleDevice(devices_, DeviceNumber, ConsoleCRT);
    SaveSettings();
    loaded_ = false;
}

void CrtConsole::Activate() { devices_.ActiveConsole = static_cast<int16_t>(DeviceNumber); }

void CrtConsole::SaveScreenState() {
    const std::size_t n = static_cast<std::size_t>(DeviceNumber & 15);
    // The fields stored here and those read in RestoreScreenState must match; a new one belongs in
    // both. Values kept in the definition, such as the cursor type and colour indices, are not
    // repeated here.
    screen_.CopyCellsTo(stores_.SavedScreens[n]);
    CrtScreenState& st = stores_.ScreenStates[n];
    st.CursorColumn = screen_.CursorColumn;
    st.CursorLine = screen_.CursorLine;
    st.TextHI = screen_.TextHI;
    st.BackHI = screen_.BackHI;
    st.Inverse = screen_.Inverse;
    st.Bold = screen_.Bold;
    st.Strike = screen_.Strike;
    st.Underline = screen_.Underline;
    st.Italic = screen_.Italic;
    st.OnLine = OnLine;
    st.CursorColor = CursorColor;
    st.TabSpacing = TabSpacing;
    st.Palette = Palette;
    st.ColorsName = ColorsName;
    st.ColorsCode = ColorsCode;
}

void CrtConsole::RestoreScreenState() {
    const std::size_t n = static_cast<std::size_t>(DeviceNumber & 15);
    // Relies on an earlier SaveScreenState for the same device number; Load calls this only when
    // the definition was loaded before.
    screen_.CopyCellsFrom(stores_.SavedScreens[n]);
    const CrtScreenState& st = stores_.ScreenStates[n];
    screen_.CursorColumn = st.CursorColumn;
    screen_.CursorLine = st.CursorLine;
    screen_.TextHI = st.TextHI;
    screen_.BackHI = st.BackHI;
    screen_.Inverse = st.Inverse;
    screen_.Bold = st.Bold;
    screen_.Strike = st.Strike;
    screen_.Underline = st.Underline;
    screen_.Italic = st.Italic;
    OnLine = st.OnLine;
    CursorColor = st.CursorColor;
    TabSpacing = st.TabSpacing;
    Palette = st.Palette;
    ColorsName = st.ColorsName;
    ColorsCode = st.ColorsCode;
}

void CrtConsole::RebuildCaption() {
    std::string c = ConsoleWindowCaption(m_.ProfileName, DeviceNumber, texts::kCrtKind);
    // The order is abilities, keyboard, function keys, and files without a name are left out. A
    // path such as C:\crt\my.tab adds "my.tab" and three blanks.
    if (!def_.LastTabFile.empty()) c += FileNamePart(def_.LastTabFile) + "   ";
    if (!def_.LastKbdFile.empty()) c += FileNamePart(def_.LastKbdFile) + "   ";
    if (!def_.LastFkyFile.empty()) c += FileNamePart(def_.LastFkyFile);
    caption_ = std::move(c);
    Touch();
}

void CrtConsole::TakeWindowColours() {
    // These are copies, so a later change to the palette or the indices shows only after another
    // call. The mask keeps the index inside the 16 entries, even for a negative value: -1 gives
    // 15.
    WindowFillColor = Palette[static_cast<std::size_t>(def_.TextColorIndex) & 15];
    WindowBackColor = Palette[static_cast<std::size_t>(def_.BackColorIndex) & 15];
}

// ---- Setters --------------------------------------------------------------------------------

void CrtConsole::SetASCII(bool flag) {
    def_.Ascii = flag;
    Touch();
}

void CrtConsole::SetParity(int p) {
    def_.Parity = static_cast<int16_t>(p);
    Touch();
}

void CrtConsole::SetANSI(bool flag) {
    def_.ANSI = flag;
    Touch();
}

void CrtConsole::SetCursorType(int t) {
    if (t >= 0 && t <= 5) def_.CursorType = static_cast<int16_t>(t);
    // An out-of-range type leaves the definition as it was but marks no menu item (-1).
    cursorMenuItem_ = t >= 0 && t <= 5 ? t : -1;
    screen_.RepaintCursor();
    Touch();
}

void CrtConsole::SetCursorFront(bool flag) {
    def_.CursorFront = flag;
    screen_.RepaintCursor();
    Touch();
}

void CrtConsole::SetNoWrap(bool flag) {
    def_.NoWrap = flag;
    Touch();
}

void CrtConsole::SetAutoCR(bool flag) {
    def_.AutoCR = flag;
    Touch();
}

void CrtConsole::SetAutoLF(bool flag) {
    def_.AutoLF = flag;
    Touch();
}

void CrtConsole::SetScrollLock(bool flag) { def_.ScrollLock = flag; }

void CrtConsole::SetInsertMode(bool flag) {
    def_.InsertMode = flag;
    Touch();
}

void CrtConsole::InitDefinitions() {
    // Starting values, set before the default files are read so that those can replace them. The
    // ANSI, ASCII, parity and cursor switches are not set here.
    def_.GotoSize = 3;
    def_.GotoSizeXY = 1;
    def_.GotoOffsetX = 1;
    def_.GotoOffsetY = 2;
    def_.GotoValueType = 0;
    def_.GotoValueOffsetX = 0;
    def_.GotoValueOffsetY = 0;
    SetNoWrap(true);
    SetScrollLock(false);
    SetAutoCR(false);
    SetAutoLF(false);
}

void CrtConsole::ResizeScreen(int columns, int lines) {
    screen_.ResizeScreen(columns, lines);
    Touch();
}

// Changes the stops only. TabSpacing, which is what gets saved, stays the same; SetTabsCommand
// updates both.
void CrtConsole::SetTabStopsPeriodic(int period) { screen_.SetTabStopsPeriodic(period); }

// ---- Commands -------------------------------------------------------------------------------

void CrtConsole::ResetTerminal() {
    // Restores the running state, not the setup: wrap, scroll lock, palette and key definitions
    // are not set here. ReturnAllToDefaults reloads the definitions.
    SetAutoCR(false);
    SetAutoLF(false);
    SetInsertMode(false);
    screen_.AllAttributeFlagsOff();
    SetStatus(StatusTxEmpty);
    SetStatus(StatusRxEmpty);
    ResetInputAndInterpreters();
    screen_.ClearScreenBuffer();
    def_.TextColorIndex = 7;
    def_.BackColorIndex = 0;
    screen_.ClearScreen();
    screen_.UpdateCursor();
    Touch();
}

void CrtConsole::ClearScreenCommand() {
    screen_.ClearScreen();
    screen_.UpdateCursor();
    Touch();
}

std::string CrtConsole::CopyScreenText() const {
    std::string text;
    // LastLine and LastColumn are inclusive, hence <=. Lines keep their trailing blanks, so 80 by
    // 24 gives 24 * 82 = 1968 characters.
    for (int l = 0; l <= screen_.LastLine(); ++l) {
        for (int c = 0; c <= screen_.LastColumn(); ++c) text.push_back(static_cast<char>(screen_.Cell(c, l).Char));
        text += "\r\n";
    }
    return text;
}

void CrtConsole::PasteAsInput(std::string_view bytes) {
    keyboard_.Paste(bytes);
    Touch();
}

void CrtConsole::ToggleNoWrap() { SetNoWrap(!def_.NoWrap); }
void CrtConsole::ToggleAutoCR() { SetAutoCR(!def_.AutoCR); }
void CrtConsole::ToggleAutoLF() { SetAutoLF(!def_.AutoLF); }
void CrtConsole::ToggleInsertMode() { SetInsertMode(!def_.InsertMode); }

void CrtConsole::ToggleFixedFontsOnly() {
    FixedFontsOnly = !FixedFontsOnly;
    screen_.RepaintRegion(-1, -1, -1, -1);
    Touch();
}

void CrtConsole::SetTabsCommand() {
    // A spacing of 0 means no regular stops, and it lies below the smallest value the prompt is
    // given, so the command does nothing.
    if (TabSpacing == 0) return;
    const int32_t answer = InputNewSize(Host(), texts::kSetTabsWhat, texts::kSetTabsTitle, TabSpacing, 1,
                                        screen_.LastColumn(), 2);
    TabSpacing = static_cast<int16_t>(answer);
    screen_.SetTabStopsPeriodic(answer);
}

void CrtConsole::ClearAllTabsCommand() {
    // TabSpacing is kept, so the saved setting still holds the old period.
    screen_.ClearAllTabStops();
    Host().MessageBox(texts::kTabsClearedMessage, texts::kTabsClearedTitle, MsgButtons::Ok, MsgIcon::Information);
}

void CrtConsole::CustomSizeCommand() {
    const int32_t columns =
        InputNewSize(Host(), texts::kNewColumnsWhat, texts::kCustomSizeTitle, def_.Columns, kMinColumns, kMaxColumns, 3);
    const int32_t lines =
        InputNewSize(Host(), texts::kNewLinesWhat, texts::kCustomSizeTitle, def_.Lines, kMinLines, kMaxLines, 2);
    // Applied after both prompts, so the screen is resized once with both values.
    ResizeScreen(columns, lines);
}

void CrtConsole::IOPropertiesCommand() { devices_.ShowDeviceProps(DeviceNumber); }

void CrtConsole::ColoursChanged() {
    // CrtColorsModel::GiveTo replaces the palette without touching the two window colours, so they
    // are derived again before the repaint.
    TakeWindowColours();
    screen_.RepaintRegion(-1, -1, -1, -1);
    Touch();
}

// ---- Default definitions and files ----------------------------------------------------------

std::string CrtConsole::DefaultFilePath(std::string_view extension) const {
    // An empty result means there is no default folder, and the callers that save test for it.
    // Device 3 with "tab" gives Default3.tab in that folder.
    if (defaultFolder_.empty()) return "";
    return (std::filesystem::path(defaultFolder_) / ("Default" + std::to_string(DeviceNumber) + "." + std::string(extension)))
        .string();
}

void CrtConsole::LoadDefaultAbilities() {
    def_.LastTabFile.clear();
    // Three layers, each over the one before: the built-in codes, Default.tab for all consoles,
    // then the file of this device number. The order decides which wins. The load results are
    // ignored, so either file may be absent.
    SetDefaultEscapeCodes(def_);
    SetDefaultSingleCodes(def_);
    InitDefinitions();
    ResizeScreen(80, 24);
    if (!defaultFolder_.empty()) {
        LoadAbilitiesFile((std::filesystem::path(defaultFolder_) / "Default.tab").string());
        LoadAbilitiesFile(DefaultFilePath("tab"));
    }
    RebuildCaption();
}

void CrtConsole::LoadDefaultFunctionKeys() {
    def_.LastFkyFile.clear();
    // The same layering as for the abilities: built-in keys, the common file, then the device's
    // own.
    SetDefaultFunctionKeys(def_);
    if (!defaultFolder_.empty()) {
        LoadFunctionKeyDefinitions(Host(), (std::filesystem::path(defaultFolder_) / "Default.fky").string(), def_);
        LoadFunctionKeyDefinitions(Host(), DefaultFilePath("fky"), def_);
    }
    RebuildCaption();
}

void CrtConsole::LoadDefaultKeyboard() {
    def_.LastKbdFile.clear();
    // Navigation and edit keys are both set before the files, which can then replace either.
    SetDefaultNavigateKeys(def_);
    SetDefaultEditKeys(def_);
    if (!defaultFolder_.empty()) {
        LoadKeyboardDefinitions(Host(), (std::filesystem::path(defaultFolder_) / "Default.kbd").string(), def_);
        LoadKeyboardDefinitions(Host(), DefaultFilePath("kbd"), def_);
    }
    RebuildCaption();
}

void CrtConsole::ReturnAllToDefaults() {
    // Each call also clears its remembered file name, so the caption ends up without the three
    // names.
    LoadDefaultAbilities();
    LoadDefaultFunctionKeys();
    LoadDefaultKeyboard();
}

bool CrtConsole::LoadAbilitiesFile(const std::string& path) {
    // Fills the definition directly, but the size comes back in the result so that it can go
    // through ResizeScreen. On failure neither the setters nor the resize run.
    const std::optional<AbilitiesFile> file = LoadTerminalAbilities(Host(), path, def_);
    if (!file) return false;
    // An older file without the switches re-applies the values the definition had.
    SetNoWrap(def_.NoWrap);
    SetAutoCR(def_.AutoCR);
    SetAutoLF(def_.AutoLF);
    SetANSI(def_.ANSI);
    SetASCII(def_.Ascii);
    SetParity(def_.Parity);
    SetCursorType(def_.CursorType);
    SetCursorFront(def_.CursorFront);
    ResizeScreen(file->Columns, file->Lines);
    return true;
}

void CrtConsole::LoadAbilitiesCommand(const std::string& chosen) {
    // An empty choice loads nothing, yet it still clears the remembered name and so removes it
    // from the caption. The keyboard and function-key commands follow the same rule.
    def_.LastTabFile = chosen;
    if (!chosen.empty()) LoadAbilitiesFile(chosen);
    RebuildCaption();
}

void CrtConsole::SaveAbilitiesCommand(const std::string& chosen) {
    def_.LastTabFile = chosen;
    if (!chosen.empty()) SaveTerminalAbilities(Host(), chosen, def_);
}

void CrtConsole::SaveAbilitiesAsDefault() {
    // Writes the file of this device number, which LoadDefaultAbilities reads last; the common
    // Default.tab stays unchanged.
    const std::string path = DefaultFilePath("tab");
    if (!path.empty()) SaveTerminalAbilities(Host(), path, def_);
}

void CrtConsole::LoadKeyboardCommand(const std::string& chosen) {
    def_.LastKbdFile = chosen;
    if (!chosen.empty()) LoadKeyboardDefinitions(Host(), chosen, def_);
    RebuildCaption();
}

void CrtConsole::SaveKeyboardCommand(const std::string& chosen) {
    def_.LastKbdFile = chosen;
    if (!chosen.empty()) SaveKeyboardDefinitions(Host(), chosen, def_);
}

void CrtConsole::SaveKeyboardAsDefault() {
    // An empty path, given when no default folder is set, makes this do nothing.
    const std::string path = DefaultFilePath("kbd");
    if (!path.empty()) SaveKeyboardDefinitions(Host(), path, def_);
}

void CrtConsole::LoadFunctionKeysCommand(const std::string& chosen) {
    def_.LastFkyFile = chosen;
    // The loader works on the definition in place, over the keys already there.
    if (!chosen.empty()) LoadFunctionKeyDefinitions(Host(), chosen, def_);
    RebuildCaption();
}

void CrtConsole::SaveFunctionKeysCommand(const std::string& chosen) {
    def_.LastFkyFile = chosen;
    if (!chosen.empty()) SaveFunctionKeyDefinitions(Host(), chosen, def_);
}

void CrtConsole::SaveFunctionKeysAsDefault() {
    const std::string path = DefaultFilePath("fky");
    if (!path.empty()) SaveFunctionKeyDefinitions(Host(), path, def_);
}

// ---- Keys and font --------------------------------------------------------------------------

void CrtConsole::KeyDown(int& keyCode, int shift) {
    // keyCode is passed on by reference, so a change the keyboard makes to it reaches the caller;
    // KeyPress does the same with keyAscii.
    keyboard_.KeyDown(keyCode, shift);
    Touch();
}

void CrtConsole::KeyPress(int& keyAscii) {
    keyboard_.KeyPress(keyAscii);
    Touch();
}

// Read from the settings on each call and not cached, so it follows SaveFont at once. Both need
// the section name that Load sets.
StoredFont CrtConsole::Font() { return ReadStoredFont(Host(), SettingsSection); }

void CrtConsole::SaveFont(std::string_view name, std::string_view size) {
    WriteStoredFont(Host(), SettingsSection, {std::string(name), std::string(size), "", ""}, false);
}

}  // namespace navo
