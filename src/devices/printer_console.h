// The printer of one device number whose console type is 4: the guest's bytes are printed
// on a page by two action tables (plain bytes and the byte after ESC) with attributes,
// pitch, colours and print jobs; reads answer by the input mode; the page is saved as text
// or RTF. The page is compact (printer_page.h): the window builds its rich-text copy from
// it. The model behind the printer window; headless without one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/settings_table.h"
#include "devices/printer_page.h"
#include "devices/printer_tables.h"
#include "iobus/console_device.h"
#include "iobus/console_window_common.h"

namespace navo {

struct Machine;
class DeviceLayer;
class Platform;

// The window's own font: the page's font outside print jobs.
struct PrinterFont {
    std::string Name;
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;
    PrinterRgb Color{0, 0, 0};  // the window's fore colour
    auto operator<=>(const PrinterFont&) const = default;
};

class PrinterView {
public:
    virtual ~PrinterView() = default;
    virtual void ShowWindow() = 0;
    // The ready states, the on-line state or the input mode changed.
    virtual void LampsChanged() = 0;
    virtual void Beep() = 0;
};

// Input modes: what a read answers.
enum PrinterInputMode : int16_t { PrinterInputEOF = 0, PrinterInputValue = 1, PrinterInputNotReady = 2 };

class PrinterConsole : public DeviceConsole {
public:
    PrinterConsole(Machine& m, DeviceLayer& devices, int device);
    PrinterConsole(const PrinterConsole&) = delete;
    PrinterConsole& operator=(const PrinterConsole&) = delete;

    void SetView(PrinterView* view) { view_ = view; }
    Platform& Host();

    // ---- ConsoleDevice ----
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    bool InputReady(bool pending) override;
    bool IsOnLine() override { return OnLine; }
    void SetStatus(int32_t code) override;
    void Show() override;
    void SetOnLine(bool onLine) override;

    // ---- Life cycle ----
    bool Loaded() const { return loaded_; }
    void Load();
    void Unload();
    std::string Caption() const;
    std::string SettingsSection;

    // ---- The page ----
    // The page with every printed character in it.
    PrinterPage& Page() { return page_; }
    const PrinterPage& Page() const { return page_; }
    std::string PageText() const;  // as the text file holds it: Windows-1252, LF line ends
    void ClearPage();
    // Writes the page; false with the message box shown, and the host told of a failed
    // output, when the file cannot be written.
    bool SaveText(const std::string& path);
    bool SaveRtf(const std::string& path);

    // ---- Interpretation ----
    void ResetPrinter();
    void SelectJobFont();
    void SelectNonJobFont();
    void SetNewline(int mode);
    void SetInputMode(int mode);

    bool ShowControlCharacters = false;
    bool InHex = false;
    ConsoleLineSettings Line;

    bool EscPending = false;
    bool Bold = false, Italic = false, Underline = false, Strikeout = false, Superscript = false, Subscript = false;
    double Pitch = 0;
    double CharOffset = 0;  // twips
    bool Bright = false;
    int16_t ColorIndex = 0;
    PrinterRgb PenColor{0, 0, 0};
    bool InJob = false;
    std::string JobFontName;
    PrinterFont WindowFont;
    int16_t NewlineIs = 0;

    // ---- Window state ----
    bool OnLine = false;
    int16_t OnInput = PrinterInputNotReady;
    uint8_t ReturnValue = 0;
    uint8_t OnLineReturnValue = 0;
    uint8_t OffLineReturnValue = 0;
    bool ShowLEDs = true;
    bool FixedFontsOnly = false;

    // ---- Commands ----
    void AskOnLineReturnValue();
    void AskOffLineReturnValue();
    void SaveFont();
    void IOPropertiesCommand();
    // The window's font chosen in the font dialog: outside a job the page goes on in it.
    void SetWindowFont(const PrinterFont& font);


private:
    // Tells the host when the page was not written; answers `written`.
    bool Saved(bool written);
    // Every key of the window's section.
    std::array<SettingsField, 11> SettingsFields();
    void Print(uint8_t b);
    void Marker(uint8_t b);
    void Perform(int32_t action, uint8_t b);
    void CaretFontName(const std::string& name);
    void LampsChanged() {
        if (view_ != nullptr) view_->LampsChanged();
    }

    Machine& m_;
    PrinterView* view_ = nullptr;
    bool loaded_ = false;
    PrinterActionTable plain_ = PlainPrinterActions(0);
    PrinterActionTable esc_ = EscPrinterActions();

    PrinterPage page_;
    PrinterCharFormat caret_;  // the formatting in force at the caret
};

}  // namespace navo
