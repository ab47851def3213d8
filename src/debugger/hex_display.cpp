/*
 * Shows one 256-byte page of one memory bank as an address, a hex and a character pane, and lets
 * typed keys change its bytes. The scroll row is the master: scrolling, choosing a bank or
 * entering an address sets it, and RefreshDisplay derives the page address and the pane texts from
 * it. Caret changes come back through the SelectionChanged hooks, which steer the caret off blanks
 * and line ends and work out the byte under it. The key methods write to that byte through Cell,
 * so they need the caret fields as the pane being typed in last set them.
 */
#include "debugger/hex_display.h"

#include <algorithm>
#include <cctype>

#include "core/util/number_format.h"
#include "core/util/number_parse.h"

namespace navo {

namespace {

constexpr int kRows = 16;
constexpr int kBytesPerRow = 16;
constexpr int kHexStride = 49;    // 47 characters and CR LF
constexpr int kHexLineEnd = 47;
constexpr int kAsciiStride = 18;  // 16 characters and CR LF
constexpr int kAsciiLineEnd = 16;
// The highest scroll row: 0xFF0 * 16 = 0xFF00, the same as kLastPage, so a page never runs past
// FFFFh.
constexpr int kMaxScroll = 0xFF0;
constexpr int32_t kLastPage = 0xFF00;
constexpr const char* kCrLf = "\r\n";

}  // namespace

HexDisplay::HexDisplay(Machine& m, Disassembler& dis) : m_(m), dis_(dis) {
    // The hooks capture this, which is why a HexDisplay must not be copied: a copied pane would go
    // on reporting to the first object.
    Hex.SelectionChanged = [this] { HexCaretMoved(); };
    Ascii.SelectionChanged = [this] { AsciiCaretMoved(); };
    Registers.SelectionChanged = [this] { RegisterCaretMoved(); };
}

void HexDisplay::Load() {
    MaxShownChar = 127;
    ParityMask = 255;
    AllowModify = IgnoreParity = ExtendedAscii = false;
    BankScrollRow.fill(0);
    DisplayBank = 0;
    scrollValue_ = 0;
    RefreshRegDisplay();
    // Drawn after the registers because the caret rules of all three panes write Label; this order
    // leaves an address in it and not a register field.
    RefreshDisplay();
}

// ---- Memory view ----------------------------------------------------------------------------

std::string HexDisplay::LocationText(int32_t address) const {
    std::string digits = HexPlain(address);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), ' ');
    return digits + "  ";
}

// The limit itself is not shown: with MaxShownChar 127, 7Fh becomes a dot. The mask is applied
// first, so under that limit C1h appears as A with the mask 127 (41h) and as a red dot with the
// mask 255.
void HexDisplay::AppendByte(uint8_t b) {
    const int v = b & ParityMask;
    if (v >= 32 && v < MaxShownChar) {
        Ascii.SelColour = kBlack;
        Ascii.Insert(std::string(1, static_cast<char>(v)));
    } else {
        Ascii.SelColour = kRed;
        Ascii.Insert(".");
        Ascii.SelColour = kBlack;
    }
}

void HexDisplay::RefreshDisplay() {
    // The inserts below move the carets; the flags keep the caret rules from acting on a
    // half-built page.
    hexRefreshing_ = asciiRefreshing_ = true;
    DisplayAddress = scrollValue_ * 16;
    SetAddressText(HexPlain(DisplayAddress));
    BankScrollRow[static_cast<std::size_t>(DisplayBank)] = scrollValue_;
    Hex.Clear();
    Location.Clear();
    Ascii.Clear();
    Hex.SelColour = kBlack;
    int32_t address = DisplayAddress;
    for (int row = 0; row < kRows; ++row) {
        Location.Insert(LocationText(address));
        Hex.SelColour = kBlue;
        for (int k = 0; k < kBytesPerRow; ++k) {
            const uint8_t b = m_.Mem.At(static_cast<uint32_t>(address), DisplayBank);
            Hex.Insert(k + 1 < kBytesPerRow ? HexByte(b) + " " : HexByte(b));
            AppendByte(b);
            ++address;
        }
        Hex.SelColour = kBlack;
        // The last row gets no line break, so the hex text ends at 15 * 49 + 47 = 782, and the
        // caret rules have to treat that row separately.
        if (row + 1 < kRows) {
            Hex.Insert(kCrLf);
            Ascii.Insert(kCrLf);
            Location.Insert(kCrLf);
        }
    }
    // Cleared before the carets are set, so that the rules run for position 0 and set the caret
    // fields and Label to the page's first byte.
    hexRefreshing_ = asciiRefreshing_ = false;
    Hex.SetCaret(0);
    Ascii.SetCaret(0);
    Location.SetCaret(0);
}

std::string HexDisplay::CopyDisplay() const {
    std::string out;
    const int32_t base = scrollValue_ * 16;
    for (int row = 0; row < kRows; ++row) {
        const int32_t start = base + row * kBytesPerRow;
        out += LocationText(start);
        std::string chars;
        for (int k = 0; k < kBytesPerRow; ++k) {
            const uint8_t b = m_.Mem.At(static_cast<uint32_t>(start + k), DisplayBank);
            out += HexByte(b) + " ";
            // The byte is tested unmasked: under the limit 127, C1h gives a dot here even while
            // the pane shows it as A.
            chars += b >= 32 && b < MaxShownChar ? static_cast<char>(b) : '.';
        }
        out += " " + chars + kCrLf;
    }
    return out;
}

void HexDisplay::SetAddressText(std::string_view text) {
    AddressText = text;
    AddressRed = !IsHexText(text, 4);
}

void HexDisplay::RefreshDisplayCommand() {
    if (AddressRed) {
        m_.Host.MessageBox("Display Address is invalid - " + AddressText, "Display Error", MsgButtons::Ok);
        return;
    }
    auto value = static_cast<int32_t>(HexTextToValue(AddressText, 4));
    if (value > kLastPage) {
        SetAddressText("FF00");
        value = static_cast<int32_t>(HexTextToValue(AddressText, 4));
    }
    // The division drops the last hex digit, so a page starts on a multiple of 16: 1234h gives row
    // 123h and the page from 1230h.
    scrollValue_ = value / 16;
    RefreshDisplay();
}

void HexDisplay::Scroll(int value, bool moveEnded) {
    scrollValue_ = std::clamp(value, 0, kMaxScroll);
    DisplayAddress = scrollValue_ * 16;
    SetAddressText(HexPlain(DisplayAddress));
    BankScrollRow[static_cast<std::size_t>(DisplayBank)] = scrollValue_;
    if (moveEnded) RefreshDisplay();
}

void HexDisplay::SelectBank(int bank) {
    // The mask keeps the number within the 16 entries of BankScrollRow.
    DisplayBank = bank & 15;
    scrollValue_ = BankScrollRow[static_cast<std::size_t>(DisplayBank)];
    RefreshDisplay();
}

bool HexDisplay::BankHoldsPC(int bank) const { return m_.Mem.BankOfAddress(m_.Cpu.RegPC) == bank; }

// ---- Caret rules ----------------------------------------------------------------------------

void HexDisplay::HexCaretMoved() {
    if (!hexRefreshing_) {
        const int p = Hex.SelStart();
        CaretRow = p / kHexStride;
        CaretColumn = p % kHexStride;
        const bool onBlank = CaretColumn < kHexLineEnd && CaretColumn % 3 == 2;
        // To the right, a line end leads to the next row's first digit (47 to 49) and a blank to
        // the next byte (2 to 3). The last row has no successor, so its end goes back to the final
        // digit.
        if (MoveRight) {
            if (CaretColumn == kHexLineEnd) {
                Hex.SetCaret(CaretRow < kRows - 1 ? p + 2 : p - 1);
            } else if (onBlank) {
                Hex.SetCaret(p + 1);
            }
        } else if (CaretColumn >= kHexLineEnd || onBlank) {
            // SetCaret runs this method again while MoveRight is still false, so one Left from 49
            // passes 48 and 47 and stops at 46, the low digit of byte 15.
            Hex.SetCaret(p - 1);
        }
        // A move made above has already set the caret fields for where it went.
        CaretByte = CaretRow * kBytesPerRow + CaretColumn / 3;
        CaretNibble = CaretColumn % 3;
        Label = CaretNibble == 2 ? std::string() : HexWord(DisplayAddress + CaretByte);
    }
    // Back to right after each change, so a caret move with no Left key before it follows the
    // rightward rules.
    MoveRight = true;
}

void HexDisplay::AsciiCaretMoved() {
    if (asciiRefreshing_) return;
    const int p = Ascii.SelStart();
    CaretRow = p / kAsciiStride;
    CaretColumn = p % kAsciiStride;
    if (MoveRight && CaretColumn == kAsciiLineEnd) {
        Ascii.SetCaret(CaretRow < kRows - 1 ? p + 2 : p - 1);
    } else if (!MoveRight && CaretColumn > kAsciiLineEnd - 1) {
        Ascii.SetCaret(p - 1);
    }
    // The columns of the line break count as the row's last character, which keeps the byte in its
    // row: row 1, column 17 gives 16 + 15 = 31.
    CaretByte = CaretRow * kBytesPerRow + std::min(CaretColumn, kBytesPerRow - 1);
    Label = HexWord(DisplayAddress + CaretByte);
}

// ---- Editing --------------------------------------------------------------------------------

void HexDisplay::KeyDown(int keyCode) { MoveRight = keyCode != kKeyLeft; }

void HexDisplay::Overwrite(RichText& pane, int position, int length, std::string_view text) {
    pane.Select(position, length);
    pane.SelColour = kMagenta;
    pane.ReplaceSelection(text);
}

bool HexDisplay::HexKey(int code) {
    code = KeyStart(code);
    if (code < 0) return false;
    const char c = static_cast<char>(std::toupper(code & 0xFF));
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const int digit = c <= '9' ? c - '0' : c - 'A' + 10;
    uint8_t& cell = Cell();
    // The other half of the byte stays: A typed on 3Ch gives ACh at nibble 0 and 3Ah at nibble 1.
    if (CaretNibble == 0) cell = static_cast<uint8_t>((cell & 0x0F) | digit << 4);
    if (CaretNibble == 1) cell = static_cast<uint8_t>((cell & 0xF0) | digit);
    // Here a value equal to the limit is shown as a character, unlike in a redraw.
    const int v = cell & ParityMask;
    const char shown = v < 32 || v > MaxShownChar ? '.' : static_cast<char>(v);
    // The other pane is written first. Its caret rules overwrite the shared CaretRow and
    // CaretColumn, and the write to the hex pane then sets them for the hex caret again.
    Overwrite(Ascii, CaretRow * kAsciiStride + CaretColumn / 3, 1, std::string(1, shown));
    Overwrite(Hex, Hex.SelStart(), 1, std::string(1, c));
    return true;
}

bool HexDisplay::AsciiKey(int code) {
    code = KeyStart(code);
    if (code < 0) return false;
    // All eight bits are stored; the parity mask touches only the character drawn.
    Cell() = static_cast<uint8_t>(code & 0xFF);
    // A byte takes three columns in the hex pane: row 2, column 5 is at 2 * 49 + 5 * 3 = 113. The
    // order of the two writes matters as in HexKey.
    Overwrite(Hex, CaretRow * kHexStride + CaretColumn * 3, 2, HexByte(Cell()));
    const int v = code & 0xFF & ParityMask;
    Overwrite(Ascii, Ascii.SelStart(), 1, std::string(1, v < 32 ? '.' : static_cast<char>(v)));
    return true;
}

void HexDisplay::ToggleIgnoreParity() {
    IgnoreParity = !IgnoreParity;
    // The two options exclude each other. The nested toggle switches its own flag off before
    // testing it, so the calls stop after one level.
    if (IgnoreParity && ExtendedAscii) ToggleExtendedAscii();
    ParityMask = IgnoreParity ? 127 : 255;
    RefreshDisplay();
}

void HexDisplay::ToggleExtendedAscii() {
    ExtendedAscii = !ExtendedAscii;
    if (ExtendedAscii && IgnoreParity) ToggleIgnoreParity();
    MaxShownChar = ExtendedAscii ? 255 : 127;
    RefreshDisplay();
}

std::string HexDisplay::DisassembleCaption() const {
    // Label can also hold a register field or nothing. The field Bank has four characters too, but
    // n and k are not hex digits.
    const bool fourDigits = Label.size() == 4 && std::all_of(Label.begin(), Label.end(), [](char c) {
                                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                            });
    return fourDigits ? "Disassemble " + Label : std::string();
}

// Takes Label as it stands, so it needs the four digits that DisassembleCaption tests for.
std::string HexDisplay::DisassembleAtLabel() {
    return dis_.DisassembleInstruction(static_cast<int32_t>(HexTextToValue(Label, 4)), -1, DisplayBank);
}

}  // namespace navo
