// A TTY console: the teletype of one device number whose console type is 1. Bytes the
// guest writes are appended to a scrolling page by the teletype's rules (newline byte,
// tabs, wrap at the line length, control markers); typed keys and pasted text become the
// bytes the guest reads. The model behind the TTY window; without a window it runs
// headless.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings_table.h"
#include "iobus/console_device.h"
#include "iobus/console_window_common.h"
#include "terminals/pending_input.h"
#include "terminals/tty_page.h"

namespace navo {

struct Machine;
class DeviceLayer;
class Platform;

class TtyView {
public:
    virtual ~TtyView() = default;
    // Show as a normal, not modal, window; after a load it takes its font, size and
    // position from the console's settings first.
    virtual void ShowWindow() = 0;
    // The page or the menus changed: show them soon. Called once until ViewSynced.
    virtual void ModelChanged() = 0;
    virtual void Beep() = 0;
};

class TtyConsole : public DeviceConsole {
public:
    TtyConsole(Machine& m, DeviceLayer& devices, int device);
    TtyConsole(const TtyConsole&) = delete;
    TtyConsole& operator=(const TtyConsole&) = delete;

    void SetView(TtyView* view) { view_ = view; }
    Platform& Host();

    // ---- ConsoleDevice ----
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    bool IsOnLine() override { return OnLine; }
    void Show() override;

    // ---- Life cycle ----
    bool Loaded() const { return loaded_; }
    void Load();
    // The device back to generic and the settings saved; the window saves its own
    // position first.
    void Unload();
    void Activate();

    // ---- State ----
    TtyPage& Page() { return page_; }
    const TtyPage& Page() const { return page_; }
    std::string SettingsSection;
    std::string Caption() const;
    int16_t KeyByte = 0;
    int16_t NewlineRun = 0;
    int16_t NewlineIs = 0;  // 0 CR is the newline byte, 1 LF
    int16_t CtrlLetter = -1;
    PendingInput Pasted;  // what Paste as Input queued and the guest has not yet read
    bool OnLine = false;
    ConsoleLineSettings Line;  // 7 bits and parity
    bool NoWrap = false;
    int32_t LineLength = 80;
    int16_t TabSpacing = 8;
    int32_t Column = 0;
    // Check marks that are nowhere else and not saved.
    bool ShowControlCharacters = false;
    bool InHex = false;
    bool RemoveExtraCRLFs = false;
    void ViewSynced() { viewNotified_ = false; }

    // ---- Setters with their check marks ----
    void SetNoWrap(bool flag);
    void SetAscii(bool flag);
    void SetParity(int p);
    void SetNewlineIs(int n);

    // ---- Commands ----
    void Clear();
    // Paste as Input with the clipboard's text as byte codes; with nothing to send, nothing
    // changes.
    void PasteAsInput(std::string_view bytes);
    void SetTabsCommand();
    void SetLineLength(int32_t length);
    void CustomLineLengthCommand();
    void ToggleNoWrap();
    void ToggleShowControlCharacters();
    void ToggleInHex();
    void ToggleRemoveExtraCRLFs();
    void IOPropertiesCommand();

    // ---- Keys ----
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

    // ---- Font settings ----
    // The font keys the window's font dialog last stored.
    StoredFont Font();

private:
    std::array<SettingsField, 4> SettingsFields();
    void Touch() {
        if (view_ != nullptr && !viewNotified_) {
            viewNotified_ = true;
            view_->ModelChanged();
        }
    }
    void NewlineRule();
    void Marker(uint8_t b);

    Machine& m_;
    TtyPage page_;
    TtyView* view_ = nullptr;
    bool viewNotified_ = false;
    bool loaded_ = false;
};

}  // namespace navo
