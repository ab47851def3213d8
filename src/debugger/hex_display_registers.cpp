// The display window's register panel: three lines of labels and values at fixed
// positions, the caret that only rests on a digit, and the edits by hex digit.

#include <cctype>

#include "core/util/number_format.h"
#include "debugger/hex_display.h"

namespace navo {

namespace {

// Chooses how RegisterCaretMoved sets RegDigit for a value, and thereby which digits RegisterKey
// accepts there.
enum class ValueKind : uint8_t { Flag, Hex2, Hex4, Decimal, Bank };

// One label and value of the panel. Digits must equal the length of the text ValueText returns for
// Field, because the positions are computed from it; a different length would shift every value
// behind it.
struct PanelValue {
    const char* Label;
    const char* Field;
    ValueKind Kind;
    int Digits;
    bool AlternateLabel;  // the alternate set's labels are red
    bool LineEnd;         // CR LF after the value
};

// The order here is the order on the screen, for the text as well as for the computed positions.
// Field must be unique, since IndexOf takes the first match; the alternate set therefore has a
// quote in its field names while its labels repeat.
constexpr PanelValue kPanel[] = {
    {"  S=", "S", ValueKind::Flag, 1, false, false},
    {"  Z=", "Z", ValueKind::Flag, 1, false, false},
    {"  AC=", "AC", ValueKind::Flag, 1, false, false},
    {"  P/O=", "PO", ValueKind::Flag, 1, false, false},
    {"  N=", "N", ValueKind::Flag, 1, false, false},
    {"  C=", "C", ValueKind::Flag, 1, false, false},
    {"  IV=", "IV", ValueKind::Hex2, 2, false, false},
    {"  R=", "R", ValueKind::Hex2, 2, false, false},
    {"  IE=", "IE", ValueKind::Decimal, 1, false, false},
    {"  IM=", "IM", ValueKind::Decimal, 1, false, true},
    {"CC=", "CC", ValueKind::Hex2, 2, false, false},
    {" A=", "A", ValueKind::Hex2, 2, false, false},
    {" BC=", "BC", ValueKind::Hex4, 4, false, false},
    {" DE=", "DE", ValueKind::Hex4, 4, false, false},
    {" HL=", "HL", ValueKind::Hex4, 4, false, false},
    {" SP=", "SP", ValueKind::Hex4, 4, false, false},
    {" PC=", "PC", ValueKind::Hex4, 4, false, true},
    {"CC=", "CC'", ValueKind::Hex2, 2, true, false},
    {" A=", "A'", ValueKind::Hex2, 2, true, false},
    {" BC=", "BC'", ValueKind::Hex4, 4, true, false},
    {" DE=", "DE'", ValueKind::Hex4, 4, true, false},
    {" HL=", "HL'", ValueKind::Hex4, 4, true, false},
    {" IX=", "IX", ValueKind::Hex4, 4, false, false},
    {" IY=", "IY", ValueKind::Hex4, 4, false, false},
    {" Bank=", "Bank", ValueKind::Bank, 1, false, false},
};
constexpr int kPanelCount = static_cast<int>(std::size(kPanel));

// Where each value starts: the labels and values laid end to end, CR LF counting two.
struct PanelPositions {
    int Start[kPanelCount];
};
// Evaluated at compile time from kPanel. The first label has four characters, so S stands at 4;
// its one digit and the next label of four put Z at 4 + 1 + 4 = 9.
constexpr PanelPositions MakePositions() {
    PanelPositions p{};
    int at = 0;
    for (int i = 0; i < kPanelCount; ++i) {
        const char* label = kPanel[i].Label;
        while (*label++ != '\0') ++at;
        p.Start[i] = at;
        at += kPanel[i].Digits + (kPanel[i].LineEnd ? 2 : 0);
    }
    return p;
}
constexpr PanelPositions kPositions = MakePositions();
constexpr int kFirstValue = kPositions.Start[0];
constexpr int kLastValue = kPositions.Start[kPanelCount - 1];
static_assert(kFirstValue == 4 && kPositions.Start[10] == 63 && kLastValue == 168);

int IndexOf(std::string_view field) {
    for (int i = 0; i < kPanelCount; ++i)
        if (field == kPanel[i].Field) return i;
    // RewriteRegisterValue indexes with the result directly and so takes only names from kPanel.
    return -1;
}

// The flag fields of line 1 and their bits; N depends on the processor.
uint8_t FlagBit(std::string_view field, bool i8080) {
    if (field == "S") return 0x80;
    if (field == "Z") return 0x40;
    if (field == "AC") return 0x10;
    if (field == "PO") return 0x04;
    if (field == "N") return i8080 ? 0x20 : 0x02;
    if (field == "C") return 0x01;
    // Zero means that the field is not a flag; ValueText and RegisterKey branch on it. The field C
    // is the carry alone, as register C appears only within BC.
    return 0;
}

// Replaces one hex digit, counted from 0 at the right: value 12A4h, digit 2 and d 7 give a shift
// of 8 and the result 17A4h. d must be 0 to 15 and the digit must lie within T.
template <typename T>
void SetNibble(T& value, int digit, int d) {
    const unsigned shift = static_cast<unsigned>(digit) * 4;
    value = static_cast<T>((static_cast<unsigned>(value) & ~(0xFu << shift)) | static_cast<unsigned>(d) << shift);
}

}  // namespace

// The text of one value as the panel shows it.
static std::string ValueText(const Machine& m, std::string_view field) {
    const CpuState& c = m.Cpu;
    const bool i8080 = m.InstructionSet == InstructionSet8080;
    // The flags and CC are both read from F, so they agree: F = 44h shows Z and P/O as 1 and CC as
    // 44.
    if (const uint8_t bit = FlagBit(field, i8080); bit != 0) return (c.RegF & bit) != 0 ? "1" : "0";
    if (field == "IV") return HexByte(c.RegI);
    if (field == "R") return HexByte(c.RegR);
    if (field == "IE") return std::to_string(m.Ints.IFF1);
    if (field == "IM") return std::to_string(c.InterruptMode);
    if (field == "CC") return HexByte(c.RegF);
    if (field == "A") return HexByte(c.RegA);
    if (field == "BC") return HexByte(c.RegB) + HexByte(c.RegC);
    if (field == "DE") return HexByte(c.RegD) + HexByte(c.RegE);
    if (field == "HL") return HexByte(c.RegH) + HexByte(c.RegL);
    if (field == "SP") return HexWord(c.RegSP);
    if (field == "PC") return HexWord(c.RegPC);
    if (field == "CC'") return HexByte(c.RegAltF);
    if (field == "A'") return HexByte(c.RegAltA);
    if (field == "BC'") return HexByte(c.RegAltB) + HexByte(c.RegAltC);
    if (field == "DE'") return HexByte(c.RegAltD) + HexByte(c.RegAltE);
    if (field == "HL'") return HexByte(c.RegAltH) + HexByte(c.RegAltL);
    if (field == "IX") return HexWord(c.RegIX);
    if (field == "IY") return HexWord(c.RegIY);
    if (field == "Bank") return HexPlain(m.Mem.LowerBank());
    return "";
}

void HexDisplay::RefreshRegDisplay() {
    if (m_.InstructionSet < 0 || m_.InstructionSet > 3) return;
    // The caret rules must not run on a partly built panel, whose text does not yet reach all the
    // places in kPositions.
    regRefreshing_ = true;
    Registers.Clear();
    for (const PanelValue& v : kPanel) {
        Registers.SelColour = v.AlternateLabel ? kRed : kBlack;
        Registers.Insert(v.Label);
        // PC turns brown from CommonStartAddress upwards; below it, it is blue like the other
        // values.
        const bool pcInCommon = std::string_view(v.Field) == "PC" && m_.Cpu.RegPC >= m_.Mem.CommonStartAddress();
        Registers.SelColour = pcInCommon ? kBrown : kBlue;
        Registers.Insert(ValueText(m_, v.Field) + (v.LineEnd ? "\r\n" : ""));
    }
    regRefreshing_ = false;
    // The flag is already cleared, so the caret rules run: 0 lies before the first value, and they
    // move on to 4 and choose the field S.
    Registers.SetCaret(0);
    Instruction = dis_.DisassembleInstruction(m_.Cpu.RegPC, -1, m_.Mem.BankOfAddress(m_.Cpu.RegPC));
}

void HexDisplay::RegisterCaretMoved() {
    if (regRefreshing_) return;
    const int p = Registers.SelStart();
    int on = -1;
    // The value ranges do not overlap, so at most one matches; over a label or a line break the
    // index stays -1.
    for (int i = 0; i < kPanelCount; ++i)
        if (p >= kPositions.Start[i] && p < kPositions.Start[i] + kPanel[i].Digits) on = i;
    if (on >= 0) {
        const PanelValue& v = kPanel[on];
        RegField = v.Field;
        switch (v.Kind) {
            // Real digit positions run from 0 to 3, which leaves 4 and 5 free as marks for a
            // limited value: RegisterKey takes only 0 and 1 under 4, and 0 to 2 under 5.
            case ValueKind::Flag: RegDigit = 4; break;
            case ValueKind::Decimal: RegDigit = RegField == "IM" ? 5 : 4; break;
            case ValueKind::Bank: RegDigit = 0; break;
            // Counted from the right, as SetNibble needs it: HL starts at 90, so the caret at 91
            // gives 90 + 4 - 1 - 91 = 2.
            default: RegDigit = kPositions.Start[on] + v.Digits - 1 - p; break;
        }
    } else if (p < kFirstValue) {
        // SetCaret in these branches runs this method again for the new place, and that inner call
        // sets RegField and RegDigit.
        Registers.SetCaret(kFirstValue);
    } else if (p > kLastValue) {
        Registers.SetCaret(kLastValue);
    } else if (MoveRight) {
        // Looks for the next value's start: behind the last digit of BC the caret is at 78 and
        // goes to 82, where DE starts. The loop ends because p is at most kLastValue here.
        int i = 0;
        while (kPositions.Start[i] < p) ++i;
        Registers.SetCaret(kPositions.Start[i]);
    } else {
        // Looks for the value before and takes its last digit: Left from 82 arrives at 81, BC
        // starts at 74, so the caret goes to 77. The loop ends because p is at least kFirstValue
        // here.
        int i = kPanelCount - 1;
        while (kPositions.Start[i] > p) --i;
        Registers.SetCaret(kPositions.Start[i] + kPanel[i].Digits - 1);
    }
    Label = RegField;
    MoveRight = true;
}

void HexDisplay::RewriteRegisterValue(std::string_view field) {
    const int i = IndexOf(field);
    // The rewrite moves the caret, so its place is noted and selected again afterwards;
    // RegisterKey still has to write the typed digit there.
    const int caret = Registers.SelStart();
    Overwrite(Registers, kPositions.Start[i], kPanel[i].Digits, ValueText(m_, field));
    Registers.Select(caret, 1);
}

bool HexDisplay::RegisterKey(int code) {
    code = KeyStart(code);
    if (code < 0) return false;
    const char c = static_cast<char>(std::toupper(code & 0xFF));
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const int d = c <= '9' ? c - '0' : c - 'A' + 10;
    if ((RegDigit == 4 && d > 1) || (RegDigit == 5 && d > 2)) return false;

    // Copies, because RewriteRegisterValue moves the caret and the caret rules then set RegField
    // and RegDigit anew.
    const std::string field = RegField;
    const int digit = RegDigit;
    CpuState& cpu = m_.Cpu;
    const bool i8080 = m_.InstructionSet == InstructionSet8080;
    if (const uint8_t bit = FlagBit(field, i8080); bit != 0) {
        cpu.RegF = static_cast<uint8_t>(d != 0 ? cpu.RegF | bit : cpu.RegF & ~bit);
        // The flag is part of the byte shown as CC, so CC must follow: 1 typed at the carry with F
        // = 44h makes it 45.
        RewriteRegisterValue("CC");
    } else if (field == "IV") {
        SetNibble(cpu.RegI, digit, d);
    } else if (field == "R") {
        SetNibble(cpu.RegR, digit, d);
    } else if (field == "IE") {
        m_.Ints.IFF1 = static_cast<uint8_t>(d);
    } else if (field == "IM") {
        cpu.InterruptMode = static_cast<int16_t>(d);
    } else if (field == "CC") {
        const uint8_t before = cpu.RegF;
        SetNibble(cpu.RegF, digit, d);
        // Only flags whose bit changed are redrawn: 0 typed as the high digit of 44h gives 04h,
        // the difference is 40h, and Z alone is rewritten.
        for (const char* flag : {"C", "N", "PO", "AC", "Z", "S"})
            if (((before ^ cpu.RegF) & FlagBit(flag, i8080)) != 0) RewriteRegisterValue(flag);
    } else if (field == "A") {
        SetNibble(cpu.RegA, digit, d);
    } else if (field == "CC'") {
        SetNibble(cpu.RegAltF, digit, d);
    } else if (field == "A'") {
        SetNibble(cpu.RegAltA, digit, d);
    } else if (field == "BC" || field == "DE" || field == "HL" || field == "BC'" || field == "DE'" ||
               field == "HL'") {
        struct PairRegs {
            const char* Field;
            uint8_t CpuState::*High;
            uint8_t CpuState::*Low;
        };
        static constexpr PairRegs kPairs[] = {
            {"BC", &CpuState::RegB, &CpuState::RegC},          {"DE", &CpuState::RegD, &CpuState::RegE},
            {"HL", &CpuState::RegH, &CpuState::RegL},          {"BC'", &CpuState::RegAltB, &CpuState::RegAltC},
            {"DE'", &CpuState::RegAltD, &CpuState::RegAltE}, {"HL'", &CpuState::RegAltH, &CpuState::RegAltL},
        };
        for (const PairRegs& p : kPairs) {
            if (field != p.Field) continue;
            // Digits 0 and 1 belong to the low register, 2 and 3 to the high one, counted there
            // from 0 again: digit 3 of BC is the upper half of B.
            if (digit < 2) {
                SetNibble(cpu.*p.Low, digit, d);
            } else {
                SetNibble(cpu.*p.High, digit - 2, d);
            }
        }
    } else if (field == "SP") {
        SetNibble(cpu.RegSP, digit, d);
    } else if (field == "PC") {
        SetNibble(cpu.RegPC, digit, d);
    } else if (field == "IX") {
        SetNibble(cpu.RegIX, digit, d);
    } else if (field == "IY") {
        SetNibble(cpu.RegIY, digit, d);
    } else if (field == "Bank") {
        // Number and mask come from the same digit, so the two settings name the same bank.
        m_.Mem.SetLowerBank(d);
        m_.Mem.SetBankSelect(BitMask(d));
    }
    // Shows the digit at the caret for every field alike. When the caret comes to stand behind a
    // value's last digit, the caret rules carry it to the next value.
    Overwrite(Registers, Registers.SelStart(), 1, std::string(1, c));
    return true;
}

}  // namespace navo
