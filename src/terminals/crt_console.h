// A CRT console: the video terminal of one device number whose console type is 2. It is
// the device the port bus talks to (InputByte, OutPutByte, the status members through the
// device layer) and the model behind the CRT window: screen, the ANSI and abilities
// interpreters, keyboard input, the switch setters, the load and unload steps with their
// settings, the default files and the menu commands that change state. The window (a
// CrtView) only paints, asks the user and forwards events; without one the console runs
// headless.
//
// The console's definition and, while the window is closed, its screen live in the
// per-run stores (CrtConsoleStores), so closing and reopening keeps both.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_table.h"
#include "iobus/console_device.h"
#include "terminals/crt_ability_interpreter.h"
#include "terminals/crt_ansi_interpreter.h"
#include "terminals/crt_definition.h"
#include "terminals/crt_hooks.h"
#include "terminals/crt_keyboard.h"
#include "terminals/crt_screen.h"

namespace navo {

struct Machine;
class DeviceLayer;
class Platform;

inline constexpr int kPaletteSize = 16;
// Colours as the window system keeps them: red in the low byte, then green, then blue.
using CrtPalette = std::array<uint32_t, kPaletteSize>;

// The terminal state a closed window leaves for its next load in the same run.
struct CrtScreenState {
    int16_t CursorColumn = 0;
    int16_t CursorLine = 0;
    bool TextHI = false, BackHI = false, Inverse = false, Bold = false, Strike = false, Underline = false,
         Italic = false;
    bool OnLine = false;
    uint32_t CursorColor = 0;
    int16_t TabSpacing = 0;
    CrtPalette Palette{};
    std::string ColorsName;
    int16_t ColorsCode = 0;
};

// The per-run stores of the 16 CRT consoles.
struct CrtConsoleStores {
    CrtDefinitionTable Definitions;
    std::array<ScreenCells, kCrtConsoleCount> SavedScreens{};
    std::array<CrtScreenState, kCrtConsoleCount> ScreenStates;
};

// The window of a CRT console, as the console calls it.
class CrtView {
public:
    virtual ~CrtView() = default;
    // Show as a normal, not modal, window; after a load it takes its font, size and
    // position from the console's settings first.
    virtual void ShowWindow() = 0;
    // Something the window shows has changed (cells, size, menus, caption): repaint soon.
    // Called once until the window calls ViewSynced.
    virtual void ModelChanged() = 0;
    virtual void Beep() = 0;
};

// Default grey palette: entry i is i x 16 + 15 in all three components.
CrtPalette DefaultCrtPalette();

class CrtConsole : public DeviceConsole, private CrtHooks {
public:
    // `defaultFolder` holds the default definition files; empty: none are read or written.
    CrtConsole(Machine& m, DeviceLayer& devices, CrtConsoleStores& stores, int device, std::string defaultFolder);
    CrtConsole(const CrtConsole&) = delete;
    CrtConsole& operator=(const CrtConsole&) = delete;

    void SetView(CrtView* view) { view_ = view; }
    Platform& Host();

    // ---- ConsoleDevice ----
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    bool IsOnLine() override { return OnLine; }
    void SetStatus(int32_t code) override { DeviceConsole::SetStatus(code); }
    // Machine reset's set-up: loads the console when it is not loaded and shows the window.
    void Show() override;

    // ---- Life cycle ----
    bool Loaded() const { return loaded_; }
    void Load();
    // Screen and state into the stores, the device back to generic, settings saved. The
    // window saves its own position first.
    void Unload();
    // The window became the active one.
    void Activate();

    // ---- Components ----
    CrtDefinition& Definition() { return def_; }
    const CrtDefinition& Definition() const { return def_; }
    CrtScreen& Screen() { return screen_; }
    const CrtScreen& Screen() const { return screen_; }
    CrtKeyboard& Keyboard() { return keyboard_; }
    CrtAbilityInterpreter& Abilities() { return abilities_; }
    CrtAnsiInterpreter& Ansi() { return ansi_; }

    // ---- Window fields ----
    std::string SettingsSection;
    bool OnLine = false;
    bool FixedFontsOnly = false;
    int16_t TabSpacing = 0;
    int16_t ColorsCode = 0;
    std::string ColorsName;
    CrtPalette Palette{};
    uint32_t CursorColor = 0;

    // The window's colours outside the cells: its fill (text) and background colours, set
    // when it loads and after the colour command.
    uint32_t WindowFillColor = 0;
    uint32_t WindowBackColor = 0;

    // The caption: profile, " DEV", number, " - CRT  " and the names of the last files;
    // built when the console loads, after a default sequence and after a "Load ...".
    const std::string& Caption() const { return caption_; }
    // The menu item of the cursor shapes that is ticked, or -1.
    int CursorMenuItem() const { return cursorMenuItem_; }
    bool InsertItemVisible() const { return insertItemVisible_; }
    // The window calls this after it has taken every change; the next change notifies it.
    void ViewSynced() { viewNotified_ = false; }

    // ---- Setters, each with its menu check ----
    void SetASCII(bool flag);
    void SetParity(int p);
    void SetANSI(bool flag);
    void SetCursorType(int t);
    void SetCursorFront(bool flag);
    void SetNoWrap(bool flag);
    void SetAutoCR(bool flag);
    void SetAutoLF(bool flag);
    void SetScrollLock(bool flag);
    void SetInsertMode(bool flag);
    void InitDefinitions();
    void ResizeScreen(int columns, int lines);
    void SetTabStopsPeriodic(int period);

    // ---- Commands ----
    void ResetTerminal();
    void ClearScreenCommand();
    // Lines 0 to LastLine, each of all its columns and CR LF, as byte codes.
    std::string CopyScreenText() const;
    // Paste as Input with the clipboard's text as byte codes; with nothing to send, nothing
    // changes.
    void PasteAsInput(std::string_view bytes);
    void ToggleNoWrap();
    void ToggleAutoCR();
    void ToggleAutoLF();
    void ToggleFixedFontsOnly();
    void ToggleInsertMode();
    // "Set Tabs ..." (asks through the host's input box) and "Clear ALL Tabs".
    void SetTabsCommand();
    void ClearAllTabsCommand();
    // "Custom ..." size: columns, then lines, through input boxes.
    void CustomSizeCommand();
    void IOPropertiesCommand();
    // After the colour command, also when cancelled: everything repainted.
    void ColoursChanged();

    // Default definitions: built-in values, then the default files over them.
    void LoadDefaultAbilities();
    void LoadDefaultFunctionKeys();
    void LoadDefaultKeyboard();
    void ReturnAllToDefaults();
    // The per-console default file of an extension ("tab", "kbd", "fky"), or "".
    std::string DefaultFilePath(std::string_view extension) const;
    // "Load ...", "Save ..." and "Save as Default" of the three kinds; `chosen` is the
    // file chooser's answer ("" when cancelled).
    void LoadAbilitiesCommand(const std::string& chosen);
    void SaveAbilitiesCommand(const std::string& chosen);
    void SaveAbilitiesAsDefault();
    void LoadKeyboardCommand(const std::string& chosen);
    void SaveKeyboardCommand(const std::string& chosen);
    void SaveKeyboardAsDefault();
    void LoadFunctionKeysCommand(const std::string& chosen);
    void SaveFunctionKeysCommand(const std::string& chosen);
    void SaveFunctionKeysAsDefault();
    // Reads a terminal abilities file and applies it to the screen; false when not taken.
    bool LoadAbilitiesFile(const std::string& path);

    // ---- Keys ----
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

    // ---- Font settings, read at every load and written by the font command ----
    // The font the window last saved.
    StoredFont Font();
    void SaveFont(std::string_view name, std::string_view size);

private:
    // CrtHooks
    void Beep() override;
    void SetInsertItemVisible(bool visible) override { insertItemVisible_ = visible; }

    void Touch() {
        if (view_ != nullptr && !viewNotified_) {
            viewNotified_ = true;
            view_->ModelChanged();
        }
    }
    void ResetInputAndInterpreters();
    void RebuildCaption();
    void TakeWindowColours();
    void SaveScreenState();
    void RestoreScreenState();
    void ReadFirstLoadSettings();
    void ReadColourSettings();
    void SaveSettings();
    std::vector<SettingsField> SettingsFields();

    Machine& m_;
    CrtConsoleStores& stores_;
    CrtDefinition& def_;
    std::string defaultFolder_;
    CrtScreen screen_;
    CrtKeyboard keyboard_;
    CrtAbilityInterpreter abilities_;
    CrtAnsiInterpreter ansi_;
    CrtView* view_ = nullptr;
    bool viewNotified_ = false;
    bool loaded_ = false;
    int cursorMenuItem_ = -1;
    std::string caption_;
    bool insertItemVisible_ = true;
};

}  // namespace navo
