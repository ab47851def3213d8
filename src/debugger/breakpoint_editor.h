// The breakpoint editor without its window: the text boxes and check boxes of the four
// breakpoints, four data points and four I/O points and the two all-ports boxes. It keeps
// no table of its own: every box writes straight into the machine's stop tables, and
// after every change the gates the run loop, the memory accesses and the port bus read are
// recomputed. A box set from code runs its handler only when its value changes; the
// chains between the enable and match boxes rely on it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/machine.h"

namespace navo {

// The check-box arrays, one box per row.
enum class BreakBox : uint8_t {
    BPE,    // breakpoint Enable
    DRE,    // data point Read Enable
    DRME,   // data point Read Match Enable
    DWE,    // data point Write Enable
    DWME,   // data point Write Match Enable
    IORE,   // I/O point Read (input) Enable
    IORME,  // I/O point Read Match Enable
    IOWE,   // I/O point Write (output) Enable
    IOWME,  // I/O point Write Match Enable
};
inline constexpr int kBreakBoxCount = 9;

// The text-box arrays.
enum class BreakText : uint8_t { BreakPoint, DataPoint, ReadData, WriteData, IOPoint, IOReadData, IOWriteData };
inline constexpr int kBreakTextCount = 7;

struct BreakTextBox {
    std::string Text;
    uint32_t ForeColour = 0;   // 00BBGGRR
    uint32_t BackColour = 0xFFFFFF;
    bool Enabled = true;
};

class BreakpointEditor {
public:
    explicit BreakpointEditor(Machine& m) : m_(m) {}

    // Fills the boxes from the tables, row by row, as the window loads: the texts first
    // (each validated), then the boxes of the flags that are set (each handler runs and
    // stores the same values again).
    void Load();

    const BreakTextBox& Box(BreakText box, int row) const { return texts_[Index(box)][static_cast<std::size_t>(row)]; }
    // The user changed a text: only its colours follow.
    void SetText(BreakText box, int row, std::string_view text);
    // A box is invalid for the check boxes when, and only when, its text is red.
    bool IsRed(BreakText box, int row) const;

    bool Checked(BreakBox box, int row) const { return checks_[Index(box)][static_cast<std::size_t>(row)]; }
    // Sets a box; its handler runs when the value changes.
    void SetChecked(BreakBox box, int row, bool checked);
    bool InAll() const { return inAll_; }
    bool OutAll() const { return outAll_; }
    void SetInAll(bool checked);
    void SetOutAll(bool checked);
    // Unchecks every box, row by row, then the two all-ports boxes.
    void DisableAll();

    // After any handler: the window shows the boxes again.
    std::function<void()> Changed;

private:
    static std::size_t Index(BreakText box) { return static_cast<std::size_t>(box); }
    static std::size_t Index(BreakBox box) { return static_cast<std::size_t>(box); }
    void Click(BreakBox box, int row);
    void ClickEnable(BreakBox box, int row);
    void ClickMatch(BreakBox box, int row);
    bool& Flag(BreakBox box, int row);
    void Store(BreakBox box, int row);
    void RecomputeGates(BreakBox box);

    Machine& m_;
    std::array<std::array<BreakTextBox, 4>, kBreakTextCount> texts_{};
    std::array<std::array<bool, 4>, kBreakBoxCount> checks_{};
    bool inAll_ = false;
    bool outAll_ = false;
};

}  // namespace navo
