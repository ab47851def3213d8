/*
 * Builds the coloured trace page from the machine's trace queue. Refresh and AddBacktrace set
 * BackOffset and Backtrace, then RebuildTable writes either a dense list of addresses or full
 * register entries; AddLine adds one entry as the machine steps. Full entries are written at the
 * caret that PositionCaret chose. Each one ends in a yield, so other commands can arrive during a
 * rebuild: RebuildBusy keeps a second one out and CancelPrint stops the running one. RichTextFile
 * turns a finished page into RTF.
 */
#include "debugger/trace_page.h"

#include <array>
#include <optional>

#include "core/file_utils.h"
#include "core/settings_table.h"
#include "core/util/number_format.h"
#include "core/util/rtf_document.h"
#include "core/util/windows1252.h"

namespace navo {

namespace {

constexpr const char* kSection = "Trace";
constexpr int32_t kDesignSteps = 32;
constexpr int32_t kMinSteps = 16;
constexpr int32_t kMaxSteps = 65535;
constexpr int32_t kMaxPCOnlyLines = 4096;
constexpr int kAddressesPerLine = 16;
constexpr const char* kCrLf = "\r\n";

// Any text but the word False exactly is on.
std::optional<double> ParseMute(std::string_view text) { return text == "False" ? 0.0 : 1.0; }

std::string Bit(uint8_t f, uint8_t mask) { return (f & mask) != 0 ? "1" : "0"; }

}  // namespace

TracePage::TracePage(Machine& m, Disassembler& dis, std::function<void()> yield)
    : m_(m), dis_(dis), yield_(std::move(yield)) {}

// The window's keys. The numbers are read as from_chars reads them (no blanks, no plus
// sign); anything else, or a number out of range, gives the default.
std::array<SettingsField, 4> TracePage::SettingsFields() {
    using F = SettingForm;
    // Load and Save share this table, so a key added here is both read and written.
    return {
        SettingsField{"Steps", F::Decimal, Steps, kDesignSteps}.ReadWith(ParseStrictDecimal).Range(kMinSteps, kMaxSteps),
        SettingsField{"DisplayType", F::Decimal, Display, 0}.ReadWith(ParseStrictDecimal).Range(0, 2),
        SettingsField{"PrintDirection", F::Decimal, Direction, 0}.ReadWith(ParseStrictDecimal).Range(0, 1),
        SettingsField{"MultiStepMute", F::Bool, Mute, true}.ReadWith(ParseMute),
    };
}

void TracePage::Load() {
    ReadSection(m_.Host, kSection, SettingsFields());
    BackOffset = 0;
    Backtrace = false;
    Page.Clear();
}

void TracePage::Save() { WriteSection(m_.Host, kSection, SettingsFields()); }

// Only the count changes; the page keeps its entries until the next rebuild.
void TracePage::AskSteps() {
    Steps = InputNewSize(m_.Host, "New Number of Steps to display", "Steps in Trace Table", Steps, kMinSteps,
                         kMaxSteps, 5);
}

// ---- Where text goes ------------------------------------------------------------------------

void TracePage::PositionCaret() {
    // Forward pages grow downwards and backtraces go on top; backward pages the reverse.
    const bool atEnd = (Direction == TraceDirection::Forward) != Backtrace;
    // The caret is set once per block. Each insertion leaves it behind the new text, so even a
    // block put at the top reads downwards.
    if (atEnd) {
        Page.CaretToEnd();
    } else {
        Page.SetCaret(0);
    }
}

void TracePage::Put(std::string_view text, uint32_t colour) {
    Page.SelColour = colour;
    Page.Insert(text);
}

void TracePage::Pair(std::string_view label, std::string_view value, uint32_t labelColour, uint32_t valueColour) {
    Put(label, labelColour);
    Put(std::string(value) + " ", valueColour);
}

// ---- Commands -------------------------------------------------------------------------------

void TracePage::AddLine(int32_t forcePrint) {
    // Counting the new entry keeps the next backtrace in place. After a Refresh of 32 steps and
    // one stepped instruction, the last 33 entries are accounted for, and a backtrace starts at 1
    // + 32 + 1 = 34 back. The count is kept to 16 bits.
    BackOffset = (BackOffset + 1) & 0xFFFF;
    Backtrace = false;
    PositionCaret();
    // The PC-only display does not follow the steps, but when forcePrint is 0 it too gets a full
    // register entry.
    if ((Display != TraceDisplay::PCOnly && !Mute) || forcePrint == 0)
        PrintEntry(QueueIndexBack(m_.Trace.TraceQueue, 1));
}

void TracePage::Refresh() {
    // This can be called from a yield inside PrintEntries; clearing the page there would pull it
    // from under the running loop.
    if (RebuildBusy) return;
    BackOffset = 0;
    Backtrace = false;
    Page.Clear();
    RebuildTable();
}

void TracePage::AddBacktrace() {
    if (RebuildBusy) return;
    // BackOffset is the number of newer entries to skip: with 32 steps it goes 0, 32, 64.
    BackOffset += Steps;
    Backtrace = true;
    RebuildTable();
}

void TracePage::ClearTable() {
    CancelPrint = true;
    // The loop in PrintEntries took its count before this reset, so it must be stopped before it
    // reads on in the emptied queue.
    QueueReset(m_.Trace.TraceQueue);
    Page.Clear();
    // A rebuild waiting in a yield sees the request and stops; it clears the flag itself.
    CancelPrint = RebuildBusy;
}

void TracePage::RebuildTable() {
    // Drops a request left by a key press while no rebuild ran; otherwise this one would stop at
    // its first entry.
    CancelPrint = false;
    RebuildBusy = true;
    if (Display == TraceDisplay::PCOnly) {
        PrintPCList();
    } else {
        PrintEntries();
    }
    RebuildBusy = false;
}

void TracePage::PrintPCList() {
    Page.Clear();
    Page.SelColour = kBlack;
    const QueueIndices& q = m_.Trace.TraceQueue;
    int32_t n = static_cast<int32_t>(QueueCount(q));
    // This lowers the setting itself, so the smaller count also holds for later register displays
    // and is what Save writes. At 16 addresses a line, 32 steps give up to 512 addresses.
    if (Steps > kMaxPCOnlyLines) Steps = kMaxPCOnlyLines;
    if (n > Steps * kAddressesPerLine) n = Steps * kAddressesPerLine;
    const bool forward = Direction == TraceDirection::Forward;
    for (int32_t i = 1; i <= n; ++i) {
        if (CancelPrint) break;
        // Entry 1 back is the newest. With n = 3, forward takes 3, 2, 1 and backward 1, 2, 3.
        const int32_t k = forward ? n + 1 - i : i;
        const TraceRecord& r = m_.Trace.TraceRecords[QueueIndexBack(q, k)];
        Page.Insert(HexWord(static_cast<int32_t>(r.PCBefore)) + " ");
        if (i % kAddressesPerLine == 0) Page.Insert(kCrLf);
    }
    CancelPrint = false;
}

void TracePage::PrintEntries() {
    const QueueIndices& q = m_.Trace.TraceQueue;
    const int32_t count = static_cast<int32_t>(QueueCount(q));
    if (BackOffset <= count) {
        int32_t n = Steps;
        // With 40 entries and 32 steps, the first block shows 32. The backtrace has BackOffset 32,
        // and as 40 is less than 64 it shows the remaining 8. When BackOffset equals the count, n
        // is 0 and nothing is written.
        if (count < BackOffset + n) n = count - BackOffset;
        PositionCaret();
        const bool forward = Direction == TraceDirection::Forward;
        for (int32_t step = 1; step <= n; ++step) {
            // Tested before every entry, since the yield at the end of the previous one may have
            // set it.
            if (CancelPrint) break;
            const int32_t i = forward ? n + 1 - step : step;
            PrintEntry(QueueIndexBack(q, BackOffset + i));
        }
        PositionCaret();
    }
    CancelPrint = false;
}

// ---- One entry ------------------------------------------------------------------------------

void TracePage::PrintEntry(uint32_t slot) {
    // With any other instruction set no entry is written.
    if (m_.InstructionSet == InstructionSetZ80) {
        FormatEntry(slot, true);
    } else if (m_.InstructionSet == InstructionSet8080) {
        FormatEntry(slot, false);
    }
}

void TracePage::FormatEntry(uint32_t slot, bool z80) {
    const TraceRecord& r = m_.Trace.TraceRecords[slot];
    const auto address = static_cast<int32_t>(r.PCBefore & 0xFFFF);
    Put(HexPlain(r.Bank) + "/", kGreen);
    Put(HexWord(address) + "   ", r.PCBefore < m_.Mem.CommonStartAddress() ? kBlack : kBrown);
    Put(dis_.DisassembleInstruction(address, static_cast<int32_t>(slot), r.Bank), kPurple);
    Put(kCrLf, kBlack);

    const uint8_t f = r.F;
    Pair("S=", Bit(f, 0x80), kBlack, kBlue);
    Pair("Z=", Bit(f, 0x40), kBlack, kBlue);
    Pair("H=", Bit(f, 0x10), kBlack, kBlue);
    Pair("P/O=", Bit(f, 0x04), kBlack, kBlue);
    // N is taken from bit 1 for the Z80 and from bit 5 for the 8080. F = 93 hex on a Z80 shows S=1
    // Z=0 H=1 P/O=0 N=1 C=1.
    Pair("N=", Bit(f, z80 ? 0x02 : 0x20), kBlack, kBlue);
    Pair("C=", Bit(f, 0x01), kBlack, kBlue);
    Pair("A=", HexByte(r.A), kBlack, kBlue);
    Pair("BC=", HexByte(r.B) + HexByte(r.C), kBlack, kBlue);
    Pair("DE=", HexByte(r.D) + HexByte(r.E), kBlack, kBlue);
    Pair("HL=", HexByte(r.H) + HexByte(r.L), kBlack, kBlue);
    Pair("SP=", HexWord(static_cast<int32_t>(r.SP)), kBlack, kBlue);
    Pair("PC=", HexWord(static_cast<int32_t>(r.PCAfter)), kBlack, kBlue);

    // The second register line needs both a Z80 machine and the Z80 display; the 8080 display on a
    // Z80 machine stops after the first line.
    if (z80 && Display == TraceDisplay::Z80) {
        Put(std::string(kCrLf) + "   PSW=", kBlack);
        Put(HexByte(r.F) + "   ", kBlue);
        Put("   PSW=", kRed);
        Put(HexByte(r.AltF) + "     ", kTeal);
        Pair("A=", HexByte(r.AltA), kRed, kTeal);
        Pair("BC=", HexByte(r.AltB) + HexByte(r.AltC), kRed, kTeal);
        Pair("DE=", HexByte(r.AltD) + HexByte(r.AltE), kRed, kTeal);
        Pair("HL=", HexByte(r.AltH) + HexByte(r.AltL), kRed, kTeal);
        Pair("IX=", HexWord(static_cast<int32_t>(r.IX)), kBlack, kTeal);
        Pair("IY=", HexWord(static_cast<int32_t>(r.IY)), kBlack, kTeal);
    }
    Put(kCrLf, kBlack);
    // Yields only when the entry is complete and its record is no longer read, so a command run
    // here may empty the queue.
    if (yield_) yield_();
}

// ---- Rich text file -------------------------------------------------------------------------

std::string RichTextFile(const RichText& page) {
    // Courier New 8.25 point: 99 twips a character; the page's tab stops in characters.
    RtfParagraphFormat paragraph;
    for (int column : {20, 29, 36, 46, 56, 66}) paragraph.TabStopsTwips.push_back(column * 99);
    RtfDocument doc(paragraph);
    RtfCharFormat format;
    format.Font = doc.AddFont("Courier New", RtfFontFamily::Modern);
    // 8.25 point would be 16.5 half points; the size is given as a whole number.
    format.HalfPoints = 17;
    // Runs of one colour; line breaks take the colour of the run they stand in, so that
    // the colour switches only where the visible text changes colour.
    const std::string& text = page.Text();
    const auto isBreak = [&text](std::size_t i) { return text[i] == '\r' || text[i] == '\n'; };
    std::size_t start = 0;
    std::optional<uint32_t> colour;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isBreak(i)) continue;
        const uint32_t next = page.ColourAt(static_cast<int>(i));
        // The empty optional equals no colour, so the first visible character sets the colour
        // without closing a run. Line breaks before it stay in that first run, as start is still
        // 0.
        if (colour == next) continue;
        if (colour) {
            doc.AppendText(format, Windows1252ToUtf8(std::string_view(text).substr(start, i - start)));
            start = i;
        }
        // Colours are 00BBGGRR.
        format.Colour = doc.AddColour({static_cast<uint8_t>(next & 0xFF), static_cast<uint8_t>(next >> 8 & 0xFF),
                                       static_cast<uint8_t>(next >> 16 & 0xFF)});
        colour = next;
    }
    // Writes the last run, which no colour change closed. A page of line breaks alone comes out
    // here in the format's initial colour.
    doc.AppendText(format, Windows1252ToUtf8(std::string_view(text).substr(start)));
    return doc.Finish();
}

}  // namespace navo
