#include "devices/printer_console.h"

#include <limits>

#include "core/machine.h"
#include "core/settings_table.h"
#include "core/host/binary_io.h"
#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "core/util/windows1252.h"
#include "devices/device_files.h"
#include "devices/device_texts.h"
#include "devices/rtf_writer.h"
#include "iobus/device_layer.h"

namespace navo {

PrinterConsole::PrinterConsole(Machine& m, DeviceLayer& devices, int device) : DeviceConsole(devices), m_(m) {
    DeviceNumber = device & 15;
    SettingsSection = ConsoleSettingsSection(texts::kLptSectionWord, DeviceNumber);
    WindowFont.Name = texts::kDefaultPrinterFont;
    ResetPrinter();
}

Platform& PrinterConsole::Host() { return m_.Host; }

std::string PrinterConsole::Caption() const {
    return ConsoleWindowCaption(m_.ProfileName, DeviceNumber, texts::kLptKind);
}

// ---- Page ---------------------------------------------------------------------------------------

std::string PrinterConsole::PageText() const { return PageToText(page_); }

void PrinterConsole::ClearPage() { page_.Clear(); }

void PrinterConsole::CaretFontName(const std::string& name) { caret_.Font = name; }

void PrinterConsole::Print(uint8_t b) {
    if (Pitch == 0) {
        caret_.Size = WindowFont.Size;
    } else if (const double size = PitchPointSize(Pitch); size > 0) {
        caret_.Size = size;
    }
    caret_.RaiseTwips = Superscript != Subscript ? static_cast<int32_t>(Superscript ? CharOffset : -CharOffset) : 0;
    caret_.Bold = Bold;
    caret_.Italic = Italic;
    caret_.Strikeout = Strikeout;
    caret_.Underline = Underline;
    caret_.Colour = PenColor;
    page_.Append(CharOfWindows1252(b), caret_);
}

void PrinterConsole::Marker(uint8_t b) {
    const std::string text = ControlCharMarker(b, InHex);
    page_.Append(std::u16string(text.begin(), text.end()), caret_);
}

void PrinterConsole::Perform(int32_t action, uint8_t b) {
    switch (action) {
        case ActEscape: EscPending = true; break;
        case ActBell:
            if (view_ != nullptr) view_->Beep();
            break;
        case ActBackspace: page_.RemoveLast(); break;
        case ActInsertAsIs: page_.Append(CharOfWindows1252(b), caret_); break;
        case ActNewLine: page_.Append(PrinterPage::kLineEnd, caret_); break;
        case ActIgnore: break;
        case ActStrikeOn: Strikeout = true; break;
        case ActStrikeOff: Strikeout = false; break;
        case ActStrikeToggle: Strikeout = !Strikeout; break;
        case ActUnderlineOn: Underline = true; break;
        case ActUnderlineOff: Underline = false; break;
        case ActUnderlineToggle: Underline = !Underline; break;
        case ActBoldOn: Bold = true; break;
        case ActBoldOff: Bold = false; break;
        case ActBoldToggle: Bold = !Bold; break;
        case ActItalicOn: Italic = true; break;
        case ActItalicOff: Italic = false; break;
        case ActItalicToggle: Italic = !Italic; break;
        case ActSuperOn: Superscript = true; break;
        case ActSuperOff: Superscript = false; break;
        case ActSuperToggle: Superscript = !Superscript; break;
        case ActSubOn: Subscript = true; break;
        case ActSubOff: Subscript = false; break;
        case ActSubToggle: Subscript = !Subscript; break;
        case ActPitch10: Pitch = 10; CharOffset = 50; break;
        case ActPitch12: Pitch = 12; CharOffset = 50; break;
        case ActPitch17: Pitch = 17; CharOffset = 50; break;
        case ActBeginJob:
            InJob = true;
            SelectJobFont();
            break;
        case ActEndJob:
            SelectNonJobFont();
            InJob = false;
            break;
        case ActBrightOn:
        case ActBrightOff:
            Bright = action == ActBrightOn;
            PenColor = PaletteColor(ColorIndex, Bright);
            break;
        case ActColor0:
            ColorIndex = 0;
            PenColor = kPrinterPalette[0];
            break;
        case ActColor7:
            ColorIndex = 7;
            PenColor = kPrinterPalette[15];
            break;
        case ActPrint:
            if (!EscPending && b >= 32) Print(b);
            break;
        default:
            if (action > ActColor0 && action < ActColor7) {
                ColorIndex = static_cast<int16_t>(action - ActColor0);
                PenColor = PaletteColor(ColorIndex, Bright);
            }
            break;
    }
}

void PrinterConsole::OutPutByte(uint8_t& value) {
    if (ShowControlCharacters) Marker(value);
    if (Line.Ascii) value &= 0x7F;
    const uint8_t b = value;
    const int32_t action = EscPending ? esc_[b] : plain_[b];
    Perform(action, b);
    if (action != ActEscape) EscPending = false;
    SetStatus(StatusTxEmpty);
}

// ---- Fonts ------------------------------------------------------------------------------------

void PrinterConsole::SelectJobFont() {
    CaretFontName(JobFontName);
    Bold = Italic = Underline = Strikeout = Superscript = Subscript = false;
    caret_.Bold = caret_.Italic = caret_.Underline = caret_.Strikeout = false;
    Pitch = 10;
    CharOffset = 50;
    ColorIndex = 0;
    PenColor = kPrinterPalette[0];
    Bright = false;
}

void PrinterConsole::SelectNonJobFont() {
    CaretFontName(WindowFont.Name);
    Bold = WindowFont.Bold;
    Italic = WindowFont.Italic;
    Underline = WindowFont.Underline;
    Strikeout = WindowFont.Strikeout;
    caret_.Bold = Bold;
    caret_.Italic = Italic;
    caret_.Underline = Underline;
    caret_.Strikeout = Strikeout;
    caret_.Size = WindowFont.Size;
    Superscript = Subscript = false;
    PenColor = WindowFont.Color;
    Pitch = 0;
    CharOffset = 0;
}

void PrinterConsole::SetWindowFont(const PrinterFont& font) {
    WindowFont = font;
    if (!InJob) SelectNonJobFont();
}

void PrinterConsole::ResetPrinter() {
    plain_ = PlainPrinterActions(NewlineIs);
    esc_ = EscPrinterActions();
    SelectNonJobFont();
}

void PrinterConsole::SetNewline(int mode) {
    NewlineIs = static_cast<int16_t>(mode == 1 ? 1 : 0);
    const PrinterActionTable t = PlainPrinterActions(NewlineIs);
    plain_[10] = t[10];
    plain_[13] = t[13];
}

// ---- Input and status -----------------------------------------------------------------------------

void PrinterConsole::SetStatus(int32_t code) {
    DeviceConsole::SetStatus(code);
    LampsChanged();
}

bool PrinterConsole::InputReady(bool pending) {
    return OnInput >= 0 && OnInput <= 2 ? pending : false;
}

uint8_t PrinterConsole::InputByte() {
    switch (OnInput) {
        case PrinterInputEOF: SetStatus(StatusRxFull); return Line.Apply(0x1A);
        case PrinterInputValue: SetStatus(StatusRxFull); return Line.Apply(ReturnValue);
        case PrinterInputNotReady: SetStatus(StatusRxEmpty); return 0;
        default: return 0;
    }
}

void PrinterConsole::SetInputMode(int mode) {
    if (mode == PrinterInputEOF || mode == PrinterInputValue) {
        SetStatus(StatusRxFull);
    } else {
        SetStatus(StatusRxEmpty);
    }
    OnInput = static_cast<int16_t>(mode);
}

void PrinterConsole::SetOnLine(bool onLine) {
    if (onLine) {
        ReturnValue = OnLineReturnValue;
        SetStatus(StatusTxEmpty);
    } else {
        ReturnValue = OffLineReturnValue;
        SetStatus(StatusTxFull);
    }
    OnLine = onLine;
    SetInputMode(OnInput);
}

// ---- Life cycle -----------------------------------------------------------------------------------

void PrinterConsole::Show() {
    if (!loaded_) Load();
    if (view_ != nullptr) view_->ShowWindow();
}

namespace {

// The keys written when the window unloads, with the font, by the return-value prompts,
// and the one only read.
enum PrinterGroup : int { kUnload, kFont, kPrompt, kReturnValue };

}  // namespace

std::array<SettingsField, 11> PrinterConsole::SettingsFields() {
    using F = SettingForm;
    return {
        SettingsField{"OnInput", F::Decimal, OnInput, PrinterInputNotReady}.Group(kUnload),
        SettingsField{"NewlineIs", F::Decimal, NewlineIs, 0}.Group(kUnload),
        SettingsField{"ShowLEDs", F::Bool, ShowLEDs, true}.Group(kUnload),
        // A missing or unreadable font key keeps the window's font.
        SettingsField{"JobFontName", F::Text, JobFontName, ""}.Group(kFont),
        SettingsField{"FontName", F::Text, WindowFont.Name}.NonEmpty().Group(kFont),
        SettingsField{"FontSize", F::Float, WindowFont.Size}
            .Range(std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity())
            .Group(kFont),
        SettingsField{"FontBold", F::Bool, WindowFont.Bold}.Group(kFont),
        SettingsField{"FontItalic", F::Bool, WindowFont.Italic}.Group(kFont),
        SettingsField{"ReturnValue", F::Decimal, ReturnValue, 0}.Group(kReturnValue),
        SettingsField{"OnLineReturnValue", F::Decimal, OnLineReturnValue}.DefaultFrom(ReturnValue).Group(kPrompt),
        SettingsField{"OffLineReturnValue", F::Decimal, OffLineReturnValue}.DefaultFrom(ReturnValue).Group(kPrompt),
    };
}

void PrinterConsole::Load() {
    const std::string& sec = SettingsSection;
    const std::array<SettingsField, 11> rows = SettingsFields();
    ReadSection(m_.Host, sec, rows, kFont);
    if (JobFontName.empty()) JobFontName = WindowFont.Name;
    devices_.DeviceLoadHook(DeviceNumber);
    Line.Load(m_.Host, sec);
    ReadSection(m_.Host, sec, rows, {kReturnValue, kPrompt, kUnload});
    SetNewline(NewlineIs);
    SetInputMode(OnInput);
    ResetPrinter();
    loaded_ = true;
}

void PrinterConsole::Unload() {
    if (!loaded_) return;
    ReleaseConsoleDevice(devices_, DeviceNumber, ConsolePrinter);
    Line.Save(m_.Host, SettingsSection);
    WriteSection(m_.Host, SettingsSection, SettingsFields(), kUnload);
    loaded_ = false;
}

// ---- Commands -------------------------------------------------------------------------------------

void PrinterConsole::AskOnLineReturnValue() {
    if (auto v = AskByte(m_.Host, texts::kOnLineReturnPrompt, texts::kReturnOnInputTitle, OnLineReturnValue)) {
        OnLineReturnValue = *v;
        WriteSectionKey(m_.Host, SettingsSection, SettingsFields(), "OnLineReturnValue");
    }
}

void PrinterConsole::AskOffLineReturnValue() {
    if (auto v = AskByte(m_.Host, texts::kOffLineReturnPrompt, texts::kReturnOnInputTitle, OffLineReturnValue)) {
        OffLineReturnValue = *v;
        WriteSectionKey(m_.Host, SettingsSection, SettingsFields(), "OffLineReturnValue");
    }
}

void PrinterConsole::IOPropertiesCommand() { devices_.ShowDeviceProps(DeviceNumber); }

void PrinterConsole::SaveFont() { WriteSection(m_.Host, SettingsSection, SettingsFields(), kFont); }

bool PrinterConsole::SaveText(const std::string& path) {
    return Saved(WriteDeviceFile(m_.Host, path, PageText(), texts::kSaveTxtErrorTitle));
}

bool PrinterConsole::SaveRtf(const std::string& path) {
    return Saved(WriteDeviceFile(m_.Host, path, PageToRtf(page_), texts::kSaveRtfErrorTitle));
}

bool PrinterConsole::Saved(bool written) {
    if (!written) m_.Host.DeviceFailed({FailedWay::Output, texts::kPrinterPageOfDevice + std::to_string(DeviceNumber)});
    return written;
}

}  // namespace navo
