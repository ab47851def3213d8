/*
 * Turns the guest's output bytes into page text and keystrokes or pastes into the bytes the guest
 * reads. OutPutByte masks, marks and interprets each byte while Column tracks the print position
 * for tabs and wrapping. On the input side KeyDown prepares what KeyPress stores, and InputByte
 * takes pasted bytes ahead of the typed key. Changes reach the window through Touch, which stays
 * quiet after one notice until the view calls ViewSynced. Load must come before Unload, which does
 * nothing on a console that is not loaded.
 */
#include "terminals/tty_console.h"

#include "core/file_utils.h"
#include "core/settings_table.h"
#include "core/util/number_format.h"
#include "core/machine.h"
#include "iobus/device_layer.h"
#include "terminals/terminal_texts.h"

namespace navo {

namespace {

constexpr int kKeyDelete = 46, kKeyA = 65, kKeyZ = 90, kKeyG = 71;
constexpr int kCtrlOnly = 2;

}  // namespace

TtyConsole::TtyConsole(Machine& m, DeviceLayer& devices, int device) : DeviceConsole(devices), m_(m) {
    // The mask keeps the number in 0 to 15, so 18 becomes 2.
    DeviceNumber = device & 15;
}

Platform& TtyConsole::Host() { return m_.Host; }

std::string TtyConsole::Caption() const {
    return ConsoleWindowCaption(m_.ProfileName, DeviceNumber, texts::kTtyKind);
}

// ---- Output ---------------------------------------------------------------------------------

void TtyConsole::NewlineRule() {
    // With the option on, four line ends in a row pass and further ones are dropped until
    // OutPutByte resets the run on a byte other than CR or LF.
    if (RemoveExtraCRLFs && NewlineRun >= 4) return;
    page_.Append("\r\n");
    ++NewlineRun;
    Column = 0;
}

// The marker takes up columns like printed text, so it counts toward tabs and wrapping. An empty
// text means the byte has no marker.
void TtyConsole::Marker(uint8_t b) {
    const std::string text = ControlCharMarker(b, InHex);
    if (text.empty()) return;
    page_.Append(text);
    Column += static_cast<int32_t>(text.size());
}

void TtyConsole::OutPutByte(uint8_t& value) {
    page_.TrimIfLong();
    // In 7-bit mode the top bit is dropped before any test, so 0xC1 prints as "A" and 0x8D acts as
    // CR. The caller's value stays unchanged.
    uint8_t b = Line.Ascii ? static_cast<uint8_t>(value & 0x7F) : value;
    // The marker goes out before the byte acts, so a shown newline byte has its marker at the end
    // of the line it closes.
    if (ShowControlCharacters) Marker(b);
    switch (b) {
        case 7:
            if (view_ != nullptr) view_->Beep();
            break;
        case 8:
            page_.DeleteLast();
            --Column;
            break;
        case 9: {
            // A spacing below 1 can only come from the settings store; it reads as 8.
            const int spacing = TabSpacing >= 1 ? TabSpacing : 8;
            // Advances to the next multiple of the spacing: at column 10 with 8, 10 % 8 is 2, so 6
            // spaces lead to 16. At column 16 a full 8 are added.
            const int n = spacing - Column % spacing;
            page_.Append(std::string(static_cast<std::size_t>(n), ' '));
            Column += n;
            break;
        }
        case 10:
            if (NewlineIs == 1) NewlineRule();
            break;
        case 12:
            page_.Append("\r\n");
            ++NewlineRun;
            Column = 0;
            break;
        case 13:
            if (NewlineIs == 0) NewlineRule();
            break;
        default:
            if (b >= 32 && b != 127) {
                page_.Append(static_cast<char>(b));
                ++Column;
            }
            break;
    }
    // The break follows the character that fills the line, not the one after it. With length 80,
    // the 80th character wraps at once, and a newline byte right behind it leaves an empty line.
    if (!NoWrap && Column >= LineLength) {
        page_.Append("\r\n");
        Column = 0;
    }
    if (b != 13 && b != 10) NewlineRun = 0;
    SetStatus(StatusTxEmpty);
    Touch();
}

// ---- Input ----------------------------------------------------------------------------------

uint8_t TtyConsole::InputByte() {
    // KeyByte is not cleared by reading, so with no paste pending another read returns the same
    // key again.
    const uint8_t code = Pasted.Empty() ? static_cast<uint8_t>(KeyByte & 0xFF) : Pasted.Take();
    // Tested after Take, so the receiver stays full while pasted bytes remain and turns empty with
    // the last one.
    SetStatus(Pasted.Empty() ? StatusRxEmpty : StatusRxFull);
    return Line.Apply(code);
}

// Must run before the KeyPress of the same keystroke. Delete is stored here directly and its code
// zeroed, while Ctrl with a letter is remembered in CtrlLetter, where -1 means none.
void TtyConsole::KeyDown(int& keyCode, int shift) {
    if (keyCode == kKeyDelete) {
        KeyByte = 127;
        keyCode = 0;
        SetStatus(StatusRxFull);
    }
    if (shift == kCtrlOnly && keyCode >= kKeyA && keyCode <= kKeyZ) {
        CtrlLetter = static_cast<int16_t>(keyCode);
        keyCode = kKeyG;
    } else {
        CtrlLetter = -1;
    }
}

void TtyConsole::KeyPress(int& keyAscii) {
    // Letter codes start at 65, so Ctrl+A gives 1 and Ctrl+Z gives 26. The remembered letter
    // overrides the incoming code, which KeyDown's switch to G would otherwise decide.
    if (CtrlLetter != -1) keyAscii = CtrlLetter - 64;
    KeyByte = static_cast<int16_t>(keyAscii);
    keyAscii = 0;
    SetStatus(StatusRxFull);
}

void TtyConsole::PasteAsInput(std::string_view bytes) {
    if (Pasted.Paste(bytes)) SetStatus(StatusRxFull);
}

// ---- Setters and commands -------------------------------------------------------------------

void TtyConsole::SetNoWrap(bool flag) {
    NoWrap = flag;
    Touch();
}

void TtyConsole::SetAscii(bool flag) {
    Line.SetASCII(flag);
    Touch();
}

void TtyConsole::SetParity(int p) {
    Line.SetParity(p);
    Touch();
}

void TtyConsole::SetNewlineIs(int n) {
    NewlineIs = static_cast<int16_t>(n);
    Touch();
}

void TtyConsole::Clear() {
    page_.Clear();
    Column = 0;
    Touch();
}

void TtyConsole::SetTabsCommand() {
    // A spacing of 0 leaves the command without a prompt.
    if (TabSpacing == 0) return;
    TabSpacing = static_cast<int16_t>(InputNewSize(Host(), texts::kSetTabsWhat, texts::kSetTabsTitle, TabSpacing, 1, 132, 3));
}

void TtyConsole::SetLineLength(int32_t length) { LineLength = length; }

void TtyConsole::CustomLineLengthCommand() {
    LineLength = InputNewSize(Host(), texts::kNewLineLengthWhat, texts::kCustomSizeTitle, LineLength, 16, 132, 3);
}

void TtyConsole::ToggleNoWrap() { SetNoWrap(!NoWrap); }

void TtyConsole::ToggleShowControlCharacters() {
    ShowControlCharacters = !ShowControlCharacters;
    Touch();
}

void TtyConsole::ToggleInHex() {
    InHex = !InHex;
    Touch();
}

void TtyConsole::ToggleRemoveExtraCRLFs() {
    RemoveExtraCRLFs = !RemoveExtraCRLFs;
    Touch();
}

void TtyConsole::IOPropertiesCommand() { devices_.ShowDeviceProps(DeviceNumber); }

// ---- Life cycle -----------------------------------------------------------------------------

void TtyConsole::Show() {
    if (!loaded_) Load();
    if (view_ != nullptr) view_->ShowWindow();
}

void TtyConsole::Load() {
    // The section name must be set first, because the reads below, and later Unload and Font, use
    // it.
    SettingsSection = ConsoleSettingsSection(texts::kTtySectionWord, DeviceNumber);
    CtrlLetter = -1;
    devices_.DeviceLoadHook(DeviceNumber);
    ReadSection(Host(), SettingsSection, SettingsFields());
    Line.Load(Host(), SettingsSection);
    // The print position restarts at 0, but text already on the page stays.
    Column = 0;
    SetStatus(StatusTxEmpty);
    SetStatus(StatusRxEmpty);
    OnLine = false;
    loaded_ = true;
    Touch();
}

void TtyConsole::Unload() {
    if (!loaded_) return;
    ReleaseConsoleDevice(devices_, DeviceNumber, ConsoleTTY);
    Line.Save(Host(), SettingsSection);
    WriteSection(Host(), SettingsSection, SettingsFields());
    loaded_ = false;
}

void TtyConsole::Activate() { devices_.ActiveConsole = static_cast<int16_t>(DeviceNumber); }

// The window's keys, in the order they are saved.
std::array<SettingsField, 4> TtyConsole::SettingsFields() {
    using F = SettingForm;
    return {SettingsField{"NewlineIs", F::Decimal, NewlineIs, 0}, SettingsField{"TabSpacing", F::Decimal, TabSpacing, 8},
            SettingsField{"NoWrap", F::Bool, NoWrap, true}, SettingsField{"LineLength", F::Decimal, LineLength, 80}};
}

StoredFont TtyConsole::Font() { return ReadStoredFont(Host(), SettingsSection); }

}  // namespace navo
