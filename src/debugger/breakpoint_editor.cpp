/*
 * Turns edits of the text boxes and check boxes into entries of the machine's stop tables. A text
 * edit only recolours its box; the text is parsed later, when a check box that reads it is
 * checked. SetChecked records the new state and runs Click, which picks the enable or the match
 * handler from the kFamilies row of the box. The handler locks the text, stores its value, sets
 * the flag, and may set the partner box through SetChecked again, so handlers nest. Each handler
 * ends by recomputing the gates from the tables.
 */
#include "debugger/breakpoint_editor.h"

#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "core/util/text_box_check.h"
#include "core/util/text_filters.h"

namespace navo {

namespace {

// Selects which enable flag of the run state a box contributes to, so RecomputeGates refreshes
// that one alone.
enum class Gate : uint8_t { BreakPoints, DataPoints, IOPoints };

// One family of check-box handlers: the text box it validates and reads, the message and
// title of a refusal, whether it is a match box, and its partner of the same direction
// (an enable box unchecks its match box; a match box checks its enable box).
struct Family {
    BreakText Text;
    const char* Message;
    const char* Title;
    bool IsMatch;
    // BPE has no match box and names itself here; ClickEnable branches off before it would use
    // that entry.
    BreakBox Partner;
    Gate Gates;
};

// Indexed by the BreakBox value, so the rows must stay in the order of that enum: DRME is 2 and
// finds the third row, whose partner is DRE. Read and write enables share one address text, while
// each match box has a data text of its own.
constexpr std::array<Family, kBreakBoxCount> kFamilies = {{
    {BreakText::BreakPoint, "Break Point ", "Break Point Error", false, BreakBox::BPE, Gate::BreakPoints},
    {BreakText::DataPoint, "Data Point ", "Data Point Error", false, BreakBox::DRME, Gate::DataPoints},
    {BreakText::ReadData, "Read Data ", "Data Point Error", true, BreakBox::DRE, Gate::DataPoints},
    {BreakText::DataPoint, "Data Point ", "Data Point Error", false, BreakBox::DWME, Gate::DataPoints},
    {BreakText::WriteData, "Write Data ", "Data Point Error", true, BreakBox::DWE, Gate::DataPoints},
    {BreakText::IOPoint, "Input Point ", "Input Point Error", false, BreakBox::IORME, Gate::IOPoints},
    {BreakText::IOReadData, "Input Data ", "IO Point Error", true, BreakBox::IORE, Gate::IOPoints},
    {BreakText::IOPoint, "Output Point ", "Output Point Error", false, BreakBox::IOWME, Gate::IOPoints},
    {BreakText::IOWriteData, "Ouput Data ", "Output Point Error", true, BreakBox::IOWE, Gate::IOPoints},
}};

const Family& FamilyOf(BreakBox box) { return kFamilies[static_cast<std::size_t>(box)]; }

// An address or port text, its blanks removed, as unsigned hexadecimal digits.
uint32_t HexOfText(std::string_view text, int digits) {
    // The mask keeps the result within the field width whatever the sign of the parse: -1 would
    // become 0xFF for two digits and 0xFFFF otherwise.
    return static_cast<uint32_t>(HexTextToValue(RemoveChars(text, " "), digits)) & (digits == 2 ? 0xFFu : 0xFFFFu);
}

}  // namespace

// The row must be 0 to 3, as the index is not checked. The tables are not touched here, even when
// the row's box is checked.
void BreakpointEditor::SetText(BreakText box, int row, std::string_view text) {
    BreakTextBox& b = texts_[Index(box)][static_cast<std::size_t>(row)];
    b.Text = text;
    switch (box) {
        case BreakText::BreakPoint:
        case BreakText::DataPoint:
            b.ForeColour = IsHexText(text, 4) ? kColourBlack : kColourRed;
            break;
        case BreakText::IOPoint:
            b.ForeColour = IsHexText(text, 2) ? kColourBlack : kColourRed;
            break;
        case BreakText::ReadData:
        case BreakText::WriteData:
        case BreakText::IOReadData:
        case BreakText::IOWriteData: {
            // I/O data gets the limits 0 to 255 because Store narrows it to a uint8_t; data points
            // get 0 to 65535.
            const bool io = box == BreakText::IOReadData || box == BreakText::IOWriteData;
            const TextBoxCheck c = io ? CheckTextBoxRange(text, 0, 255, 0, 2147483647)
                                      : CheckTextBoxRange(text, 0, 65535, 0, 255);
            b.ForeColour = c.ForeColour;
            // The check may return no background, in which case the box keeps the one it had.
            b.BackColour = c.BackColour.value_or(b.BackColour);
            break;
        }
    }
}

bool BreakpointEditor::IsRed(BreakText box, int row) const { return Box(box, row).ForeColour == kColourRed; }

// Returns a reference into the live table, so an assignment through it takes effect in the machine
// at once. It is separate from checks_, which holds what the box shows; the handlers keep the two
// in step.
bool& BreakpointEditor::Flag(BreakBox box, int row) {
    DebugPoints& p = m_.Points;
    const auto i = static_cast<std::size_t>(row);
    switch (box) {
        case BreakBox::BPE: return p.BreakPoint[i].Enabled;
        case BreakBox::DRE: return p.DataPoint[i].ReadEnable;
        case BreakBox::DRME: return p.DataPoint[i].ReadMatch;
        case BreakBox::DWE: return p.DataPoint[i].WriteEnable;
        case BreakBox::DWME: return p.DataPoint[i].WriteMatch;
        case BreakBox::IORE: return p.IOPoint[i].InEnable;
        case BreakBox::IORME: return p.IOPoint[i].InMatch;
        case BreakBox::IOWE: return p.IOPoint[i].OutEnable;
        case BreakBox::IOWME: break;
    }
    return p.IOPoint[i].OutMatch;
}

// The value of the row's text box into its table field.
void BreakpointEditor::Store(BreakBox box, int row) {
    DebugPoints& p = m_.Points;
    const auto i = static_cast<std::size_t>(row);
    // The text is not validated here; both handlers test IsRed before they call this.
    const std::string& text = Box(FamilyOf(box).Text, row).Text;
    switch (box) {
        case BreakBox::BPE: p.BreakPoint[i].Address = HexOfText(text, 4); break;
        // Both directions write the same Address field, so a row cannot watch one address for
        // reads and another for writes.
        case BreakBox::DRE:
        case BreakBox::DWE: p.DataPoint[i].Address = HexOfText(text, 4); break;
        // Data texts go through the general number parser because Load writes them with a 0x
        // prefix, while address and port texts are bare hexadecimal digits.
        case BreakBox::DRME: p.DataPoint[i].ReadData = static_cast<uint32_t>(ParseNumberText(text)); break;
        case BreakBox::DWME: p.DataPoint[i].WriteData = static_cast<uint32_t>(ParseNumberText(text)); break;
        case BreakBox::IORE:
        case BreakBox::IOWE: p.IOPoint[i].Port = HexOfText(text, 2); break;
        case BreakBox::IORME: p.IOPoint[i].InData = static_cast<uint8_t>(ParseNumberText(text)); break;
        case BreakBox::IOWME: p.IOPoint[i].OutData = static_cast<uint8_t>(ParseNumberText(text)); break;
    }
}

void BreakpointEditor::RecomputeGates(BreakBox box) {
    RunState& r = m_.Run;
    switch (FamilyOf(box).Gates) {
        case Gate::BreakPoints: r.BreakPointsEnabled = AnyBreakPointEnabled(m_.Points); break;
        case Gate::DataPoints: r.DataPointsEnabled = AnyDataPointEnabled(m_.Points, -1); break;
        case Gate::IOPoints: r.IOPointsEnabled = AnyIOPointEnabled(m_.Points, -1); break;
    }
    // Derived from the gates in the run state, so it must come after the switch that updates one
    // of them.
    r.DebugChecks = AnyDebugStopSet(r);
}

void BreakpointEditor::SetChecked(BreakBox box, int row, bool checked) {
    bool& value = checks_[Index(box)][static_cast<std::size_t>(row)];
    if (value == checked) return;
    // Stored before the handler runs, because the handler reads the new state through Checked.
    value = checked;
    Click(box, row);
}

void BreakpointEditor::Click(BreakBox box, int row) {
    if (FamilyOf(box).IsMatch) {
        ClickMatch(box, row);
    } else {
        ClickEnable(box, row);
    }
    // Nested handlers notify too, the innermost first. Checking DRME over a red address, with DRE
    // off and valid data, makes four calls: DRME off, DRE off, DRE on, DRME on. The test is needed
    // because calling an empty std::function throws.
    if (Changed) Changed();
}

void BreakpointEditor::ClickEnable(BreakBox box, int row) {
    const Family& f = FamilyOf(box);
    BreakTextBox& text = texts_[Index(f.Text)][static_cast<std::size_t>(row)];
    if (Checked(box, row)) {
        if (IsRed(f.Text, row)) {
            m_.Host.MessageBox(f.Message + std::to_string(row) + " is Invalid", f.Title, MsgButtons::Ok);
            // Re-enters this method through its unchecked branch, which clears the flag and also
            // drops a match box that is on.
            SetChecked(box, row, false);
        } else {
            // The text stays locked while the box is checked, so it keeps showing what the table
            // holds. The address goes in before the flag, so the entry is not armed with an old
            // one.
            text.Enabled = false;
            Store(box, row);
            Flag(box, row) = true;
        }
    } else {
        Flag(box, row) = false;
        if (box == BreakBox::BPE) {
            text.Enabled = true;
        } else {
            // Unchecking an enable box takes its match box along, but unchecking a match box
            // leaves the enable box alone.
            SetChecked(f.Partner, row, false);
            // The other direction may still use the shared address text, so it is unlocked only if
            // nothing is reported for this row. The flags must be cleared first, since this reads
            // the tables.
            const bool stillArmed = f.Gates == Gate::DataPoints ? AnyDataPointEnabled(m_.Points, row)
                                                                : AnyIOPointEnabled(m_.Points, row);
            if (!stillArmed) text.Enabled = true;
        }
    }
    RecomputeGates(box);
}

void BreakpointEditor::ClickMatch(BreakBox box, int row) {
    const Family& f = FamilyOf(box);
    BreakTextBox& text = texts_[Index(f.Text)][static_cast<std::size_t>(row)];
    if (Checked(box, row)) {
        if (IsRed(f.Text, row)) {
            m_.Host.MessageBox(f.Message + std::to_string(row) + " is Invalid", f.Title, MsgButtons::Ok);
            SetChecked(box, row, false);
        } else {
            text.Enabled = false;
            Store(box, row);
            Flag(box, row) = true;
            // Must come last: if the address is red, the enable handler refuses and unchecks this
            // box again, which clears its flag and unlocks its text. Setting those afterwards
            // would leave a match flag on under an unchecked box.
            SetChecked(f.Partner, row, true);
        }
    } else {
        Flag(box, row) = false;
        text.Enabled = true;
    }
    RecomputeGates(box);
}

void BreakpointEditor::SetInAll(bool checked) {
    if (inAll_ == checked) return;
    inAll_ = checked;
    m_.Points.AllIn = checked;
    // IORE merely selects the I/O gate here; the table field is written first because the
    // recompute reads the tables.
    RecomputeGates(BreakBox::IORE);
    if (Changed) Changed();
}

void BreakpointEditor::SetOutAll(bool checked) {
    if (outAll_ == checked) return;
    outAll_ = checked;
    m_.Points.AllOut = checked;
    RecomputeGates(BreakBox::IOWE);
    if (Changed) Changed();
}

void BreakpointEditor::DisableAll() {
    // Match boxes precede their enable boxes, so each handler runs on its own and the chained
    // uncheck in ClickEnable finds nothing left to change.
    constexpr std::array<BreakBox, kBreakBoxCount> kOrder = {BreakBox::BPE,  BreakBox::DRME,  BreakBox::DWME,
                                                             BreakBox::DRE,  BreakBox::DWE,   BreakBox::IORME,
                                                             BreakBox::IOWME, BreakBox::IORE, BreakBox::IOWE};
    for (int row = 0; row < 4; ++row)
        for (BreakBox box : kOrder) SetChecked(box, row, false);
    SetInAll(false);
    SetOutAll(false);
}

void BreakpointEditor::Load() {
    const DebugPoints& p = m_.Points;
    for (int row = 0; row < 4; ++row) {
        const auto i = static_cast<std::size_t>(row);
        const BreakPointEntry& bp = p.BreakPoint[i];
        // The mask keeps the text within the four digits that SetText accepts for an address.
        SetText(BreakText::BreakPoint, row, HexPlain(static_cast<int32_t>(bp.Address & 0xFFFF)));
        if (bp.Enabled) SetChecked(BreakBox::BPE, row, true);

        // A copy, unlike the breakpoint entry above, because the handlers started below write to
        // this same entry while its flags are still being read.
        const DataPointEntry dp = p.DataPoint[i];
        SetText(BreakText::DataPoint, row, HexPlain(static_cast<int32_t>(dp.Address & 0xFFFF)));
        SetText(BreakText::ReadData, row, "0x" + HexPlain(static_cast<int32_t>(dp.ReadData & 0xFFFF)));
        SetText(BreakText::WriteData, row, "0x" + HexPlain(static_cast<int32_t>(dp.WriteData & 0xFFFF)));
        if (dp.ReadEnable) SetChecked(BreakBox::DRE, row, true);
        if (dp.WriteEnable) SetChecked(BreakBox::DWE, row, true);
        // With the enable box already on, the chain to it does nothing. If the table has a match
        // flag without its enable flag, this call switches the enable on as well.
        if (dp.ReadMatch) SetChecked(BreakBox::DRME, row, true);
        if (dp.WriteMatch) SetChecked(BreakBox::DWME, row, true);

        const IOPointEntry io = p.IOPoint[i];
        SetText(BreakText::IOPoint, row, HexPlain(static_cast<int32_t>(io.Port & 0xFF)));
        SetText(BreakText::IOReadData, row, "0x" + HexPlain(io.InData));
        SetText(BreakText::IOWriteData, row, "0x" + HexPlain(io.OutData));
        if (io.InEnable) SetChecked(BreakBox::IORE, row, true);
        if (io.OutEnable) SetChecked(BreakBox::IOWE, row, true);
        if (io.InMatch) SetChecked(BreakBox::IORME, row, true);
        if (io.OutMatch) SetChecked(BreakBox::IOWME, row, true);
    }
    SetOutAll(p.AllOut);
    SetInAll(p.AllIn);
    // SetText does not notify, and with no flag set no handler runs, so the new texts need this
    // call to be shown.
    if (Changed) Changed();
}

}  // namespace navo
