// The calculator window's behaviour without its widgets: the state of every
// input control, what each edit recomputes and in which order, the input
// validation and the forced block-size change. The Qt window only mirrors
// this state and forwards the user's edits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/text_box_check.h"
#include "tools/diskparams/disk_param_vars.h"
#include "tools/diskparams/prompter.h"
#include "tools/diskparams/result_text.h"

namespace tolva {

inline constexpr const char* kProgramTitle = "Tolva";

enum class TextBox { TotalTracks, ReservedTracks, PhysSPT, Stagger };

struct TextBoxState {
    std::string Text = "0";
    navo::TextBoxCheck Check{navo::kColourBlack, std::nullopt, false};
};

// "DSM of 512 (>255) is not supported with Block Size of 1024"
std::string BlockSizeMessage(int32_t dsm, int32_t blockSize);

class Calculator {
public:
    explicit Calculator(Prompter& prompter);

    // Defaults, lists and start values; ends in the default state with the
    // results shown.
    void Load();

    // User edits. A text edit passes the box's whole new text.
    void EditText(TextBox box, const std::string& text);
    void ChooseSectorSize(int index);
    void ChooseBlockSize(int index);
    void ChooseDirEntries(int index);
    void SetPermanent(bool checked);
    void ChooseCpmVersion(int index);  // 0 "1.x", 1 "2.x", 2 "3.x"
    void ChooseAlvBits(int index);     // 0 "1 bit", 1 "2 bit"
    void ChooseBase(int index);        // 0 "Zero Based", 1 "One Based"

    const DiskParamVars& Vars() const { return vars_; }
    const TextBoxState& Box(TextBox box) const { return boxes_[static_cast<size_t>(box)]; }

    const std::vector<std::string>& SectorSizeItems() const { return sectorSizes_; }
    const std::vector<std::string>& BlockSizeItems() const { return blockSizes_; }
    const std::vector<std::string>& DirEntryItems() const { return dirEntries_; }
    int SectorSizeIndex() const { return sectorSizeIndex_; }
    int BlockSizeIndex() const { return blockSizeIndex_; }
    int DirEntriesIndex() const { return dirEntriesIndex_; }
    // The last sector size chosen was refused because the disk would hold
    // more records than the calculator can count.
    bool SectorSizeRefused() const { return sectorSizeRefused_; }

    bool Permanent() const { return permanent_; }
    int CpmVersionIndex() const { return cpmIndex_; }
    bool CpmVersionEnabled(int index) const { return cpmEnabled_.at(static_cast<size_t>(index)); }
    int AlvBitsIndex() const { return alvIndex_; }
    bool AlvBitsEnabled(int index) const { return alvEnabled_.at(static_cast<size_t>(index)); }
    int BaseIndex() const { return baseIndex_; }

    // The texts of the last result update, and a counter that grows with
    // every update so a view rewrites its displays only then.
    const ResultTexts& Results() const { return results_; }
    uint64_t ResultsGeneration() const { return resultsGeneration_; }

private:
    TextBoxState& BoxState(TextBox box) { return boxes_[static_cast<size_t>(box)]; }

    // Writes from code: each runs the control's handler only when the value changes.
    void WriteText(TextBox box, const std::string& text);
    void SelectCpm(int index);
    void SelectAlv(int index);
    void SelectBase(int index);
    void SelectBlockSize(int index);
    void SelectSectorSize(int index);
    void SelectDirEntries(int index);
    void WritePermanent(bool checked);

    // Handlers.
    void TextChanged(TextBox box);
    void SectorSizeClicked();
    void BlockSizeClicked();
    void DirEntriesClicked();
    void PermanentClicked();
    void CpmClicked(int index);
    void AlvClicked(int index);
    void BaseClicked(int index);

    void FillSectorSizes();
    void FillBlockSizes();
    void FillDirEntries();
    void ShowInputs();
    void ShowResults();
    void BuildTranslateTables();
    void BlockSizeCheck(bool checkDependents);
    void CheckDependentInputs();

    // Validates a box against lo..hi and colours it; true when valid.
    bool CheckBox(TextBox box, int32_t lo, int32_t hi);

    Prompter& prompter_;
    DiskParamVars vars_;
    std::array<TextBoxState, 4> boxes_;
    std::vector<std::string> sectorSizes_;
    std::vector<std::string> blockSizes_;
    std::vector<std::string> dirEntries_;
    int sectorSizeIndex_ = -1;
    int blockSizeIndex_ = -1;
    int dirEntriesIndex_ = -1;
    bool sectorSizeRefused_ = false;
    bool permanent_ = false;
    int cpmIndex_ = 1;
    std::array<bool, 3> cpmEnabled_{false, true, true};
    int alvIndex_ = 0;
    std::array<bool, 2> alvEnabled_{true, true};
    int baseIndex_ = 1;
    ResultTexts results_;
    uint64_t resultsGeneration_ = 0;
};

}  // namespace tolva
