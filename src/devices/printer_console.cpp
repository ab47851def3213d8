#include "devices/printer_console.h"

#include <QTextBlock>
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

namespace {

QColor ToColor(PrinterRgb c) { return QColor(c.R, c.G, c.B); }

}  // namespace

PrinterConsole::PrinterConsole(Machine& m, DeviceLayer& devices, int device)
    : DeviceConsole(devices), m_(m), cursor_(&page_) {
    DeviceNumber = device & 15;
    SettingsSection = ConsoleSettingsSection(texts::kLptSectionWord, DeviceNumber);
    WindowFont.Name = texts::kDefaultPrinterFont;
    page_.setUndoRedoEnabled(false);
    QFont base(QString::fromLatin1(texts::kDefaultPrinterFont));
    base.setPointSizeF(8.25);
    page_.setDefaultFont(base);
    ResetPrinter();
}

Platform& PrinterConsole::Host() { return m_.Host; }

std::string PrinterConsole::Caption() const {
    return ConsoleWindowCaption(m_.ProfileName, DeviceNumber, texts::kLptKind);
}

// ---- Page ---------------------------------------------------------------------------------------

QTextDocument& PrinterConsole::Page() {
    Flush();
    return page_;
}

std::string PrinterConsole::PageText() {
    Flush();
    return DocumentToText(page_);
}

void PrinterConsole::ClearPage() {
    pending_.clear();
    page_.clear();
    cursor_ = QTextCursor(&page_);
}

void PrinterConsole::Flush() {
    if (pending_.isEmpty()) return;
    cursor_.movePosition(QTextCursor::End);
    cursor_.insertText(pending_, pendingFormat_);
    pending_.clear();
}

// Characters with the caret's formatting; runs of one format go into the page together.
void PrinterConsole::Insert(const QString& text) {
    if (!pending_.isEmpty() && pendingFormat_ != caret_) Flush();
    if (pending_.isEmpty()) pendingFormat_ = caret_;
    pending_ += text;
}

void PrinterConsole::CaretFontName(const std::string& name) {
    caret_.setFontFamilies(QStringList{QString::fromStdString(name)});
}

void PrinterConsole::Print(uint8_t b) {
    if (Pitch == 0) {
        caret_.setFontPointSize(WindowFont.Size);
    } else if (const double size = PitchPointSize(Pitch); size > 0) {
        caret_.setFontPointSize(size);
    }
    int twips = 0;
    if (Superscript != Subscript) twips = static_cast<int>(Superscript ? CharOffset : -CharOffset);
    caret_.setProperty(kCharOffsetTwipsProperty, twips);
    const double points = caret_.fontPointSize() > 0 ? caret_.fontPointSize() : WindowFont.Size;
    caret_.setBaselineOffset(twips / 20.0 / points * 100.0);
    caret_.setFontWeight(Bold ? QFont::Bold : QFont::Normal);
    caret_.setFontItalic(Italic);
    caret_.setFontStrikeOut(Strikeout);
    caret_.setFontUnderline(Underline);
    caret_.setForeground(ToColor(PenColor));
    Insert(QString(QChar(CharOfWindows1252(b))));
}

void PrinterConsole::Marker(uint8_t b) {
    const std::string text = ControlCharMarker(b, InHex);
    if (!text.empty()) Insert(QString::fromLatin1(text.c_str()));
}

void PrinterConsole::Perform(int32_t action, uint8_t b) {
    switch (action) {
        case ActEscape: EscPending = true; break;
        case ActBell:
            if (view_ != nullptr) view_->Beep();
            break;
        case ActBackspace:
            if (!pending_.isEmpty()) {
                pending_.chop(1);
            } else if (page_.characterCount() > 1) {
                cursor_.movePosition(QTextCursor::End);
                cursor_.deletePreviousChar();
            }
            break;
        case ActInsertAsIs: Insert(QString(QChar(CharOfWindows1252(b)))); break;
        case ActNewLine:
            Flush();
            cursor_.movePosition(QTextCursor::End);
            cursor_.insertBlock(QTextBlockFormat(), caret_);
            break;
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
    caret_.setFontWeight(QFont::Normal);
    caret_.setFontItalic(false);
    caret_.setFontUnderline(false);
    caret_.setFontStrikeOut(false);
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
    caret_.setFontWeight(Bold ? QFont::Bold : QFont::Normal);
    caret_.setFontItalic(Italic);
    caret_.setFontUnderline(Underline);
    caret_.setFontStrikeOut(Strikeout);
    caret_.setFontPointSize(WindowFont.Size);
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
    Flush();
    return Saved(WriteDeviceFile(m_.Host, path, DocumentToRtf(page_), texts::kSaveRtfErrorTitle));
}

bool PrinterConsole::Saved(bool written) {
    if (!written) m_.Host.DeviceFailed({FailedWay::Output, texts::kPrinterPageOfDevice + std::to_string(DeviceNumber)});
    return written;
}

}  // namespace navo
