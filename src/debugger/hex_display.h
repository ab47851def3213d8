// The display window without its window: one page of 256 bytes of one bank as the
// address, hex and character panes, the register panel with the instruction at PC, and
// the editing of both with "Allow Modify". The panes are RichTexts whose positions count a
// line break as two characters; the caret rules run on every caret change of a pane, as
// the window's text boxes report them. Memory is read and written by bank and address
// directly: no mapping, no protection, no time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "debugger/rich_text.h"
#include "disassembler/disassembler.h"

namespace navo {

// The key code of Left, the key-down the panes' caret rules look for.
inline constexpr int kKeyLeft = 37;

class HexDisplay {
public:
    HexDisplay(Machine& m, Disassembler& dis);
    HexDisplay(const HexDisplay&) = delete;
    HexDisplay& operator=(const HexDisplay&) = delete;

    // The window's load: bank 0 from address 0, no option checked, registers then memory.
    void Load();

    // ---- Memory view --------------------------------------------------------------------
    // Rebuilds the three panes from the scroll position; the address box follows.
    void RefreshDisplay();
    // The page as plain text: 16 lines of 71 characters and CR LF, without the parity mask.
    std::string CopyDisplay() const;
    // The user typed into the address box: only its colour follows.
    void SetAddressText(std::string_view text);
    // "Refresh Display": the page holding the typed address (at most FF00h); an invalid
    // address is answered by a message box and changes nothing.
    void RefreshDisplayCommand();
    // The scroll bar: while dragging only the address box follows; at the end of a move
    // the page is redrawn.
    void Scroll(int value, bool moveEnded);
    int ScrollValue() const { return scrollValue_; }
    // A bank option: the bank, at the page last shown in it.
    void SelectBank(int bank);
    // The bank option that holds PC is drawn green.
    bool BankHoldsPC(int bank) const;

    // ---- Editing ------------------------------------------------------------------------
    // The key-down of an editable pane: Left (kKeyLeft) turns the caret rules left, any
    // other key right.
    void KeyDown(int keyCode);
    // The key-press of a pane with the code of the character typed; false when the key is
    // refused (the window beeps). The key never reaches the pane's text by itself. A key
    // that types no character (an edit shortcut such as Ctrl+C, any key with Ctrl) never
    // comes here: it writes nothing.
    bool HexKey(int code);
    bool AsciiKey(int code);
    bool RegisterKey(int code);

    void ToggleAllowModify() { AllowModify = !AllowModify; }
    void ToggleIgnoreParity();
    void ToggleExtendedAscii();

    // The caption of the hex pane's "Disassemble" item, or "" when it stays hidden.
    std::string DisassembleCaption() const;
    // The pop-up box's text for the address in the label.
    std::string DisassembleAtLabel();

    // ---- Register panel -----------------------------------------------------------------
    // Rebuilds the panel and the instruction box (processor types 0 to 3 only).
    void RefreshRegDisplay();
    // "CopyRegisters" and "Copy All".
    std::string CopyRegisters() const { return Registers.Text() + "\r\n"; }
    std::string CopyAll() const { return Registers.Text() + "\r\n\r\n" + CopyDisplay(); }

    RichText Location, Hex, Ascii, Registers;
    std::string Instruction;
    std::string Label;  // the address under the memory caret, or the register field
    std::string AddressText = "0000";
    bool AddressRed = false;

    int DisplayBank = 0;
    int32_t DisplayAddress = 0;
    std::array<int, 16> BankScrollRow{};
    int CaretRow = 0, CaretColumn = 0, CaretByte = 0, CaretNibble = 0;
    int MaxShownChar = 127;
    int ParityMask = 255;
    bool MoveRight = true;
    bool AllowModify = false, IgnoreParity = false, ExtendedAscii = false;
    std::string RegField;
    int RegDigit = 0;

private:
    void HexCaretMoved();
    void AsciiCaretMoved();
    void RegisterCaretMoved();
    // The code typed, or -1 when "Allow Modify" is off.
    int KeyStart(int code) const { return AllowModify ? code : -1; }
    std::string LocationText(int32_t address) const;
    void AppendByte(uint8_t b);
    // Replaces `length` characters at `position` of a pane in magenta.
    static void Overwrite(RichText& pane, int position, int length, std::string_view text);
    void RewriteRegisterValue(std::string_view field);
    uint8_t& Cell() { return m_.Mem.At(static_cast<uint32_t>(DisplayAddress + CaretByte), DisplayBank); }

    Machine& m_;
    Disassembler& dis_;
    int scrollValue_ = 0;
    bool hexRefreshing_ = false, asciiRefreshing_ = false, regRefreshing_ = false;
};

}  // namespace navo
