// The front panel's behaviour without its widgets: run, step, continue, stop, go and
// reset, the switches and fields with their checks, the throttle and halt factor, NMI
// and SID, the wait lamps and the speed display. It never executes an instruction: it
// sets the run state and returns, and the run loop acts on it. What it shows goes to a
// FrontPanelView, which the window implements; the boot, the debug console and the disk
// controllers start and stop the machine through the same operations.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/machine.h"
#include "core/util/text_box_check.h"
#include "iobus/io_system.h"
#include "system/navo_system.h"

namespace navo {

// The panel's text fields. The go-to fields show and edit the machine's go-to texts
// (Machine::Goto); the step count's text is the panel's.
enum class PanelField : uint8_t { StepCount, ExecutionAddress, ExecutionBank };
inline constexpr int kPanelFieldCount = 3;

// What the model shows: the panel's controls as the model sets them. The window
// implements it.
class FrontPanelView {
public:
    virtual ~FrontPanelView() = default;
    // The run button and the Run menu's entry, captioned for the state.
    virtual void ShowRunButton(RunButton button) = 0;
    // GoTo and Boot usable or not.
    virtual void EnableStartControls(bool enabled) = 0;
    // The status line.
    virtual void SetStatusText(std::string_view text) = 0;
    virtual std::string StatusText() const = 0;
    // The window's caption.
    virtual void ShowCaption(std::string_view caption) = 0;
    // A field's text and the colours of its check.
    virtual void ShowField(PanelField field, std::string_view text, const TextBoxCheck& check) = 0;
    virtual void ShowSwitches(bool singleStep, bool trace, bool disableIrq) = 0;
    virtual void ShowThrottle(int position) = 0;
    // "Fast" or "Slow".
    virtual void ShowFast(bool fast) = 0;
    virtual void ShowHaltFactor(int value) = 0;
    virtual void ShowSid(bool high) = 0;
    // The hand-operated panels' wait lamp: red while one waits for input.
    virtual void SetIOWaitLamp(bool on) = 0;
    virtual void ShowSpeed(std::string_view text) = 0;
    // The hex display window and its registers, when the window is shown.
    virtual void RefreshDisplay() = 0;
    // The keyboard focus to the control that takes it after every panel action, so that
    // no button keeps it; or to the run button.
    virtual void FocusDummy() = 0;
    virtual void FocusRunButton() = 0;
    // Paints the window now: the machine is about to keep the thread for a while.
    virtual void RepaintNow() = 0;
    // The busy mouse pointer, or the normal one again.
    virtual void ShowBusy(bool busy) = 0;
};

class FrontPanelModel {
public:
    FrontPanelModel(NavoSystem& sys, FrontPanelView& view);
    FrontPanelModel(const FrontPanelModel&) = delete;
    FrontPanelModel& operator=(const FrontPanelModel&) = delete;

    // ---- The panel's operations, also used by the boot, the debugger and the disks.
    // Sets PC and bank and starts, or only positions in single-step mode.
    void GoExe(uint32_t address, uint8_t bank);
    // Resets processor and devices, then starts, or only positions in single-step mode.
    void ResetExe();
    // Acts on the run button's state.
    void StepRunContStop();
    // Stops the machine and restores the panel.
    void StopExe();
    // The window caption from `word`, or from the status line when it is empty.
    void UpdateCaption(std::string_view word = "");
    void SetFast(bool fast);
    void StartRun();
    void ShowSystemConsole();
    // The status line and the caption.
    void SetStatus(std::string_view text);
    // "Reset Emu": initialises the whole machine again.
    void ResetEmu();
    // The end of a go, a reset or a boot: run, or in single-step mode only show where PC is.
    void StartOrShowPosition();

    // ---- The controls.
    // The run button or its menu entry: checks the step count, then acts.
    void RunButtonClick();
    void GoClick();
    void ResetClick();
    void SetSingleStep(bool on);
    void SetTrace(bool on);
    void SetDisableIrq(bool on);
    // The user typed into a field; `text` is its whole new text.
    void EditField(PanelField field, std::string_view text);
    // The go-to fields show the machine's go-to texts again, checked (after a load or the
    // settings changed them).
    void ShowGoto();
    // A throttle position from -20 (slowest) to 20 (fastest).
    void SetThrottle(int position);
    void FastLabelClick();
    // The halt factor's value, 0 to 16.
    void SetHaltFactor(int value);
    void NmiClick();
    void SidClick();
    // The two wait lamps: a hand-operated panel's wait, the guest console's input wait.
    void CancelIOWait();
    void CancelConsoleWait();
    // Every second: the speed display.
    void OneSecond();

    // ---- What the machine asks of the panel (through the window's FrontPanel).
    void MachineStopped(RunButton button);
    void Refresh();

    RunButton Button() const { return button_; }
    const std::string& FieldText(PanelField field) const;
    // The field's text fails its check (its text shows red).
    bool FieldInvalid(PanelField field) const;
    int Throttle() const { return throttle_; }

private:
    std::string& Text(PanelField field) { return const_cast<std::string&>(std::as_const(*this).FieldText(field)); }

    void ShowButton(RunButton button);
    void ShowStopStatus();
    // The field takes the text and shows it with its check.
    void CheckField(PanelField field, std::string_view text);
    void ShowCheckedField(PanelField field);
    // True when the named fields are usable; otherwise one "Parameter Error" box.
    bool Validate(std::initializer_list<PanelField> fields);

    NavoSystem& sys_;
    Machine& m_;
    IoSystem& io_;
    FrontPanelView& view_;
    RunButton button_ = RunButton::Run;
    std::string stepCountText_ = "1";
    int throttle_;
    int haltFactor_;
};

}  // namespace navo
