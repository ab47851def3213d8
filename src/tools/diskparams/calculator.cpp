/*
 * Holds the state of the input controls and recomputes the disk parameters in vars_ after an edit.
 * User edits enter through EditText and the Choose and Set methods, which run the control's
 * handler even for an unchanged value; writes from code go through the Write and Select methods,
 * which run it only on a change. A handler updates vars_, calls the calculation steps in order and
 * ends in ShowResults, directly or through BlockSizeCheck. Handlers may set other controls and so
 * run further handlers inside their own. Load has to come first, because the lists are empty until
 * then and list choices are ignored.
 */
#include "tools/diskparams/calculator.h"

#include <charconv>
#include <limits>

#include "core/util/number_parse.h"
#include "tools/diskparams/disk_param_calcs.h"
#include "tools/diskparams/skew_table.h"

namespace tolva {
namespace {

constexpr int32_t kMaxTracksOrSectors = 32767;
// Valid numbers are never shown in the advisory colour.
constexpr int32_t kAdvisedLow = 0;
constexpr int32_t kAdvisedHigh = std::numeric_limits<int32_t>::max();

constexpr std::array<int32_t, 6> kSectorSizes{128, 256, 512, 1024, 2048, 4096};
// The positions matter: ShowInputs starts with index 0, and BlockSizeCheck moves to index 1, which
// must be 2048.
constexpr std::array<int32_t, 5> kBlockSizes{1024, 2048, 4096, 8192, 16384};

int32_t ItemNumber(const std::string& item) {
    // Stays 0 if the text does not start with a number; the items are made by to_string, so they
    // parse whole.
    int32_t value = 0;
    std::from_chars(item.data(), item.data() + item.size(), value);
    return value;
}

bool InList(const std::vector<std::string>& items, int index) {
    return index >= 0 && static_cast<size_t>(index) < items.size();
}

// A value the box's range accepts but the disk cannot hold is refused in
// the same colours as a value outside the range.
navo::TextBoxCheck RefusedCheck(const std::string& text) { return navo::MarkTextBoxError(text, false); }

}  // namespace

std::string BlockSizeMessage(int32_t dsm, int32_t blockSize) {
    return "DSM of " + std::to_string(dsm) + " (>255) is not supported with Block Size of " +
           std::to_string(blockSize);
}

Calculator::Calculator(Prompter& prompter) : prompter_(prompter) {}

void Calculator::Load() {
    // The defaults come first because FillDirEntries divides vars_.BlockSize. The fill steps set
    // the list indexes to -1, so the selections in ShowInputs count as changes and run their
    // handlers, even for index 0.
    SetDefaults(vars_);
    FillSectorSizes();
    FillBlockSizes();
    FillDirEntries();
    ShowInputs();
    ShowResults();
}

// ---- user edits -----------------------------------------------------------

void Calculator::EditText(TextBox box, const std::string& text) {
    // The text is kept even if it turns out invalid, so the box shows what was typed while vars_
    // holds the last accepted value.
    BoxState(box).Text = text;
    TextChanged(box);
}

void Calculator::ChooseSectorSize(int index) {
    if (!InList(sectorSizes_, index)) return;
    sectorSizeIndex_ = index;
    SectorSizeClicked();
}

void Calculator::ChooseBlockSize(int index) {
    if (!InList(blockSizes_, index)) return;
    blockSizeIndex_ = index;
    BlockSizeClicked();
}

void Calculator::ChooseDirEntries(int index) {
    if (!InList(dirEntries_, index)) return;
    dirEntriesIndex_ = index;
    DirEntriesClicked();
}

void Calculator::SetPermanent(bool checked) {
    permanent_ = checked;
    PermanentClicked();
}

void Calculator::ChooseCpmVersion(int index) {
    // Index 0 is disabled from the start, so a user cannot pick it, though ShowInputs passes
    // through it from code.
    if (index < 0 || index > 2 || !cpmEnabled_[static_cast<size_t>(index)]) return;
    cpmIndex_ = index;
    CpmClicked(index);
}

void Calculator::ChooseAlvBits(int index) {
    if (index < 0 || index > 1 || !alvEnabled_[static_cast<size_t>(index)]) return;
    alvIndex_ = index;
    AlvClicked(index);
}

void Calculator::ChooseBase(int index) {
    if (index < 0 || index > 1) return;
    baseIndex_ = index;
    BaseClicked(index);
}

// ---- writes from code -----------------------------------------------------

void Calculator::WriteText(TextBox box, const std::string& text) {
    if (BoxState(box).Text == text) return;
    EditText(box, text);
}

// Unlike ChooseCpmVersion, this does not look at the enabled flags.
void Calculator::SelectCpm(int index) {
    if (cpmIndex_ == index) return;
    cpmIndex_ = index;
    CpmClicked(index);
}

void Calculator::SelectAlv(int index) {
    if (alvIndex_ == index) return;
    alvIndex_ = index;
    AlvClicked(index);
}

void Calculator::SelectBase(int index) {
    if (baseIndex_ == index) return;
    baseIndex_ = index;
    BaseClicked(index);
}

void Calculator::SelectBlockSize(int index) {
    if (blockSizeIndex_ == index) return;
    blockSizeIndex_ = index;
    BlockSizeClicked();
}

void Calculator::SelectSectorSize(int index) {
    if (sectorSizeIndex_ == index) return;
    sectorSizeIndex_ = index;
    SectorSizeClicked();
}

void Calculator::SelectDirEntries(int index) {
    if (dirEntriesIndex_ == index) return;
    dirEntriesIndex_ = index;
    DirEntriesClicked();
}

void Calculator::WritePermanent(bool checked) {
    if (permanent_ == checked) return;
    permanent_ = checked;
    PermanentClicked();
}

// ---- handlers -------------------------------------------------------------

bool Calculator::CheckBox(TextBox box, int32_t lo, int32_t hi) {
    TextBoxState& state = BoxState(box);
    state.Check = navo::CheckTextBoxRange(state.Text, lo, hi, kAdvisedLow, kAdvisedHigh);
    return !state.Check.IsError;
}

// An edit passes two gates before it touches vars_: the box's own range, then GeometryFits for the
// disk as a whole. Failing either one colours the box and returns without ShowResults, so the last
// good results stay on view.
void Calculator::TextChanged(TextBox box) {
    TextBoxState& state = BoxState(box);
    int32_t lo = 1;
    int32_t hi = kMaxTracksOrSectors;
    if (box == TextBox::ReservedTracks) {
        lo = 0;
        hi = vars_.TotalTracks;
    } else if (box == TextBox::Stagger) {
        // With 26 sectors per track the stagger may be 1 to 25.
        hi = vars_.PhysSPT - 1;
    }
    if (!CheckBox(box, lo, hi)) return;
    const int32_t value = navo::ParseNumberText(state.Text);

    // The skew only reorders sectors, so the geometry check and the capacity steps are passed
    // over.
    if (box == TextBox::Stagger) {
        vars_.Skew = value;
        BuildTranslateTables();
        ShowResults();
        return;
    }

    // The value is tried in a copy, so a refusal needs no undoing in vars_.
    DiskParamVars candidate = vars_;
    if (box == TextBox::TotalTracks) candidate.TotalTracks = value;
    else if (box == TextBox::ReservedTracks) candidate.ReservedTracks = value;
    else candidate.PhysSPT = value;
    if (!GeometryFits(candidate)) {
        state.Check = RefusedCheck(state.Text);
        return;
    }

    switch (box) {
    case TextBox::TotalTracks:
        vars_.TotalTracks = value;
        CalcDataTracks(vars_);
        CalcDSM(vars_);
        break;
    case TextBox::ReservedTracks:
        vars_.ReservedTracks = value;
        vars_.OFF = value;
        CalcDataTracks(vars_);
        CalcDSM(vars_);
        break;
    case TextBox::PhysSPT:
        vars_.PhysSPT = value;
        CalcSPT(vars_);
        CalcDSM(vars_);
        BuildTranslateTables();
        break;
    case TextBox::Stagger:
        break;
    }
    // Reads vars_.DSM, so CalcDSM has to run before it. The dependent boxes are checked too, since
    // total tracks limit the reserved tracks and sectors per track limit the stagger.
    BlockSizeCheck(true);
}

void Calculator::SectorSizeClicked() {
    const int32_t size = ItemNumber(sectorSizes_[static_cast<size_t>(sectorSizeIndex_)]);
    DiskParamVars candidate = vars_;
    candidate.SectorSize = size;
    if (!GeometryFits(candidate)) {
        // Back to the size in use; the list shows the refusal in red.
        for (size_t i = 0; i < sectorSizes_.size(); ++i)
            if (ItemNumber(sectorSizes_[i]) == vars_.SectorSize) sectorSizeIndex_ = static_cast<int>(i);
        // The index was put back directly, not through SelectSectorSize, whose handler would run
        // again and clear this flag.
        sectorSizeRefused_ = true;
        return;
    }
    sectorSizeRefused_ = false;
    vars_.SectorSize = size;
    // A 512-byte sector gives 4 records. This has to be set before BuildTranslateTables, which
    // reads it to decide on the second table.
    vars_.RecordsPerSector = size / 128;
    BuildTranslateTables();
    CalcSPT(vars_);
    CalcDSM(vars_);
    CalcPSH(vars_);
    BlockSizeCheck(false);
}

void Calculator::BlockSizeClicked() {
    vars_.BlockSize = ItemNumber(blockSizes_[static_cast<size_t>(blockSizeIndex_)]);
    // Refilling resets the directory index to -1, so the next call runs its handler even if item 1
    // was selected before. The directory thus returns to two blocks: for 2048-byte blocks that is
    // 128 entries.
    FillDirEntries();
    SelectDirEntries(1);
    CalcBSH(vars_);
    CalcDSM(vars_);
    BlockSizeCheck(false);
}

void Calculator::DirEntriesClicked() {
    // The list position gives the block count, as FillDirEntries puts the entries for k blocks at
    // index k - 1.
    vars_.DirBlocks = dirEntriesIndex_ + 1;
    vars_.DirEntriesText = dirEntries_[static_cast<size_t>(dirEntriesIndex_)];
    CalcAL01(vars_);
    CalcCKS(vars_);
    ShowResults();
}

void Calculator::PermanentClicked() {
    vars_.Permanent = permanent_ ? -1 : 0;
    CalcAL01(vars_);
    CalcCKS(vars_);
    ShowResults();
}

void Calculator::CpmClicked(int index) {
    if (index == 2) {
        vars_.CPMVersion = 3;
        // Set here as well as in AlvClicked, because SelectAlv does nothing when that choice is
        // already selected.
        vars_.ALVBits = 2;
        alvEnabled_[1] = true;
        SelectAlv(1);
    } else {
        vars_.CPMVersion = static_cast<int16_t>(index + 1);
        vars_.ALVBits = 1;
        SelectAlv(0);
        // Versions below 3 leave only the 1-bit choice open to the user.
        alvEnabled_[1] = false;
    }
    CalcDSM(vars_);
    CalcCKS(vars_);
    ShowResults();
}

void Calculator::AlvClicked(int index) {
    vars_.ALVBits = index == 0 ? 1 : 2;
    CalcDSM(vars_);
    ShowResults();
}

void Calculator::BaseClicked(int index) {
    // The index doubles as the number of the first sector, 0 or 1.
    vars_.FirstSector = index;
    BuildTranslateTables();
    ShowResults();
}

// ---- procedures -----------------------------------------------------------

void Calculator::FillSectorSizes() {
    sectorSizes_.clear();
    for (int32_t size : kSectorSizes) sectorSizes_.push_back(std::to_string(size));
    sectorSizeIndex_ = -1;
}

void Calculator::FillBlockSizes() {
    blockSizes_.clear();
    for (int32_t size : kBlockSizes) blockSizes_.push_back(std::to_string(size));
    blockSizeIndex_ = -1;
}

// Item k - 1 is the directory that fills k blocks of 32-byte entries.
void Calculator::FillDirEntries() {
    dirEntries_.clear();
    dirEntriesIndex_ = -1;
    // Blocks of 1024 bytes hold 32 entries, so the list runs from 32 to 512.
    for (int32_t k = 1; k <= 16; ++k) dirEntries_.push_back(std::to_string(k * (vars_.BlockSize / 32)));
}

// Every write that changes a control runs its handler, so start-up takes the
// same road as user input and ends in the default state.
void Calculator::ShowInputs() {
    // Total tracks go in before reserved tracks, and sectors per track before the stagger, because
    // the first of each pair sets the upper limit of the second.
    WriteText(TextBox::TotalTracks, std::to_string(vars_.TotalTracks));
    WriteText(TextBox::ReservedTracks, std::to_string(vars_.ReservedTracks));
    WriteText(TextBox::PhysSPT, std::to_string(vars_.PhysSPT));
    WritePermanent(vars_.Permanent != 0);
    // The version index starts at 1, so selecting 1 straight away would not run its handler. Going
    // through 0 makes both this call and the later SelectCpm(1) count as changes.
    SelectCpm(0);
    SelectBlockSize(0);
    SelectSectorSize(0);
    SelectDirEntries(1);
    WriteText(TextBox::Stagger, "6");
    SelectBase(1);
    SelectCpm(1);
    SelectAlv(0);
}

void Calculator::ShowResults() {
    results_ = MakeResultTexts(vars_);
    // Grows even if the new texts equal the old ones.
    ++resultsGeneration_;
}

void Calculator::BuildTranslateTables() {
    MakeSkewTable(vars_, vars_.PhysSPT, vars_.Skew, vars_.FirstSector, "phy");
    // With 128-byte sectors there is one record per sector, and only the first table is built.
    if (vars_.RecordsPerSector != 1) MakeSkewTable(vars_, vars_.PhysSPT, vars_.Skew, vars_.FirstSector, "log");
}

// 1 KB blocks can only be numbered up to 255; a larger disk is moved to 2 KB
// blocks, whose handler recomputes everything.
void Calculator::BlockSizeCheck(bool checkDependents) {
    // A DSM of 255 passes and 256 triggers the move. SelectBlockSize(1) comes back here through
    // BlockSizeClicked, but by then the block size is 2048, so the condition fails and the nesting
    // ends. That inner call has already computed and shown the results, hence the return.
    if (vars_.DSM > 255 && vars_.BlockSize == 1024) {
        prompter_.ShowInformation(kProgramTitle, BlockSizeMessage(vars_.DSM, vars_.BlockSize));
        SelectBlockSize(1);
        return;
    }
    CalcEXM(vars_);
    CalcDiskSize(vars_);
    if (checkDependents) CheckDependentInputs();
    ShowResults();
}

// Colours only: a box that became valid or invalid through another edit.
void Calculator::CheckDependentInputs() {
    // The return value is not used: if total tracks drop to 1 while the box says 2, the box turns
    // to the error colour but vars_.ReservedTracks stays 2.
    CheckBox(TextBox::ReservedTracks, 0, vars_.TotalTracks);
    CheckBox(TextBox::Stagger, 1, vars_.PhysSPT - 1);
}

}  // namespace tolva
