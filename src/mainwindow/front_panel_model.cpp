#include "mainwindow/front_panel_model.h"

#include "core/interrupts.h"
#include "core/run_loop.h"
#include "core/stop_status.h"
#include "core/timers.h"
#include "core/util/number_parse.h"
#include "iobus/console_device.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/speed_text.h"
#include "mainwindow/throttle.h"
#include "mainwindow/window_caption.h"

namespace navo {

namespace {

// The line each field's "Parameter Error" message gives it.
struct FieldRule {
    PanelField Field;
    const char* InvalidLine;
};
constexpr FieldRule kFieldRules[kPanelFieldCount] = {
    {PanelField::StepCount, texts::kStepCountInvalid},
    {PanelField::ExecutionAddress, texts::kExecutionAddressInvalid},
    {PanelField::ExecutionBank, texts::kExecutionBankInvalid},
};

const FieldRule& RuleOf(PanelField field) { return kFieldRules[static_cast<std::size_t>(field)]; }

bool FieldTextValid(PanelField field, std::string_view text) {
    switch (field) {
        case PanelField::StepCount: return IsDecText(text, 5);
        case PanelField::ExecutionAddress: return IsHexText(text, 4);
        case PanelField::ExecutionBank: return IsHexText(text, 1);
    }
    return false;
}

}  // namespace

FrontPanelModel::FrontPanelModel(NavoSystem& sys, FrontPanelView& view)
    : sys_(sys), m_(sys.M), io_(sys.Io), view_(view), throttle_(kThrottleFastest), haltFactor_(kHaltFactorStart) {}

// ---- Operations ---------------------------------------------------------------------------

void FrontPanelModel::UpdateCaption(std::string_view word) {
    const std::string status = word.empty() ? view_.StatusText() : std::string(word);
    view_.ShowCaption(WindowCaption(m_.ProfileName, status));
}

void FrontPanelModel::SetStatus(std::string_view text) {
    view_.SetStatusText(text);
    UpdateCaption(text);
}

void FrontPanelModel::SetFast(bool fast) {
    view_.ShowFast(fast);
    m_.Run.FastMode = fast;
}

void FrontPanelModel::StartRun() {
    m_.Run.StepCounter = m_.Run.StepCount;
    ShowButton(RunButton::Stop);
    m_.Run.Running = true;
    view_.EnableStartControls(false);
    SetStatus(texts::kStatusRunning);
}

void FrontPanelModel::StopExe() {
    RunState& r = m_.Run;
    r.Button = StoppedButton(r);
    ShowButton(r.Button);
    view_.EnableStartControls(true);
    r.Running = false;
    ShowStopStatus();
    view_.RefreshDisplay();
    view_.FocusDummy();
}

void FrontPanelModel::GoExe(uint32_t address, uint8_t bank) {
    m_.Run.Running = false;
    SetStatus(texts::kStatusStopped);
    PositionMachine(m_, address, bank);
    StartOrShowPosition();
}

void FrontPanelModel::ResetExe() {
    m_.Run.Running = false;
    SetStatus(texts::kStatusReseting);
    sys_.ResetCpuAndIo();
    StartOrShowPosition();
    view_.FocusDummy();
}

void FrontPanelModel::StartOrShowPosition() {
    // In single-step mode nothing runs until the run button is pressed.
    if (m_.Run.SingleStep) {
        m_.Run.Running = false;
        ShowStopStatus();
        view_.RefreshDisplay();
    } else {
        StartRun();
    }
}

void FrontPanelModel::StepRunContStop() {
    switch (button_) {
        case RunButton::Stop: StopExe(); break;
        case RunButton::Step:
            // The step runs after this returns; the run loop's stop puts the button back.
            m_.Run.SkipBreakOnce = true;
            StartRun();
            ShowButton(RunButton::Wait);
            break;
        case RunButton::Run:
            StartRun();
            ShowSystemConsole();
            break;
        case RunButton::Cont:
            m_.Run.SkipBreakOnce = true;
            StartRun();
            ShowSystemConsole();
            break;
        case RunButton::Wait: break;
    }
}

void FrontPanelModel::ShowSystemConsole() {
    view_.FocusDummy();
    ShowActiveConsole(io_.Devices);
}

void FrontPanelModel::ResetEmu() {
    SetStatus(texts::kStatusResetting);
    view_.RepaintNow();
    view_.ShowBusy(true);
    sys_.InitMachine();
    view_.RefreshDisplay();
    view_.EnableStartControls(true);
    view_.ShowBusy(false);
    UpdateCaption();
    view_.FocusDummy();
}

// ---- Controls -----------------------------------------------------------------------------

void FrontPanelModel::RunButtonClick() {
    if (Validate({PanelField::StepCount})) StepRunContStop();
}

void FrontPanelModel::GoClick() {
    if (Validate({PanelField::ExecutionAddress, PanelField::ExecutionBank})) {
        const auto address = static_cast<uint32_t>(HexTextToValue(FieldText(PanelField::ExecutionAddress), 4));
        const auto bank = static_cast<uint8_t>(HexTextToValue(FieldText(PanelField::ExecutionBank), 1));
        GoExe(address, bank);
    }
    view_.FocusDummy();
}

void FrontPanelModel::ResetClick() {
    ResetExe();
    view_.FocusDummy();
}

void FrontPanelModel::SetSingleStep(bool on) {
    RunState& r = m_.Run;
    r.SingleStep = on;
    r.Button = StoppedButton(r);
    ShowButton(r.Button);
    r.DebugChecks = AnyDebugStopSet(r);
    view_.FocusRunButton();
}

void FrontPanelModel::SetTrace(bool on) {
    m_.Run.TraceOn = on;
    view_.FocusDummy();
}

void FrontPanelModel::SetDisableIrq(bool on) {
    m_.Run.DisableIRQ = on;
    view_.FocusDummy();
}

void FrontPanelModel::EditField(PanelField field, std::string_view text) {
    CheckField(field, text);
    if (field != PanelField::StepCount) return;
    // A count below 1 becomes 1 in the field too; an invalid one counts as 1.
    int32_t n = FieldInvalid(field) ? 1 : static_cast<int32_t>(DecTextToValue(text, 6));
    if (n < 1) {
        CheckField(field, "1");
        n = 1;
    }
    m_.Run.StepCount = n;
}

void FrontPanelModel::ShowGoto() {
    ShowCheckedField(PanelField::ExecutionAddress);
    ShowCheckedField(PanelField::ExecutionBank);
}

void FrontPanelModel::SetThrottle(int position) {
    if (position > kThrottleFastest) position = kThrottleFastest;
    if (position < kThrottleSlowest) position = kThrottleSlowest;
    throttle_ = position;
    m_.Run.StopRequest = true;  // a slow-mode yield loop in progress ends at once
    m_.Run.SetYieldPeriod(YieldPeriodForThrottle(position));
    view_.ShowThrottle(position);
    SetFast(IsFastThrottle(position));
    view_.FocusDummy();
}

void FrontPanelModel::FastLabelClick() { SetThrottle(m_.Run.FastMode ? 0 : kThrottleFastest); }

void FrontPanelModel::SetHaltFactor(int value) {
    if (value < 0) value = 0;
    if (value > kHaltFactorMax) value = kHaltFactorMax;
    haltFactor_ = value;
    m_.Run.HaltFactor = HaltFactorForValue(value);
    view_.ShowHaltFactor(value);
}

void FrontPanelModel::NmiClick() {
    const int stub = io_.Assignments.NmiDevInterrupt;
    if (stub != 0) {
        SetInterruptRequest(m_.Ints, stub, true);
    } else {
        m_.Ints.SetPending(0, true);
    }
    view_.FocusDummy();
}

void FrontPanelModel::SidClick() {
    m_.Cpu.SidState = !m_.Cpu.SidState;
    view_.ShowSid(m_.Cpu.SidState);
    view_.FocusDummy();
}

void FrontPanelModel::CancelIOWait() {
    SetIOWaitIndicator(m_, false);
    view_.FocusDummy();
}

void FrontPanelModel::CancelConsoleWait() {
    io_.Wait.SetInputWaitLight(false);
    view_.FocusDummy();
}

void FrontPanelModel::OneSecond() {
    view_.ShowSpeed(SpeedText(m_.Run.TakeTStates()));
}

// ---- What the machine asks ------------------------------------------------------------------

void FrontPanelModel::MachineStopped(RunButton button) {
    ShowButton(button);
    view_.EnableStartControls(true);
    UpdateCaption();
    view_.RefreshDisplay();
    view_.RepaintNow();
}

void FrontPanelModel::Refresh() {
    const RunState& r = m_.Run;
    view_.ShowSwitches(r.SingleStep, r.TraceOn, r.DisableIRQ);
    CheckField(PanelField::StepCount, std::to_string(r.StepCount));
    view_.ShowFast(r.FastMode);
    ShowButton(r.Button);
    view_.ShowSid(m_.Cpu.SidState);
    view_.SetIOWaitLamp(r.IOWaitActive);
    view_.RepaintNow();
}

// ---- Helpers --------------------------------------------------------------------------------

void FrontPanelModel::ShowButton(RunButton button) {
    button_ = button;
    view_.ShowRunButton(button);
}

void FrontPanelModel::ShowStopStatus() {
    view_.SetStatusText(texts::kStatusStoppedAt + PCText(m_));
    UpdateCaption();
}

const std::string& FrontPanelModel::FieldText(PanelField field) const {
    switch (field) {
        case PanelField::ExecutionAddress: return m_.Goto.Address;
        case PanelField::ExecutionBank: return m_.Goto.Bank;
        case PanelField::StepCount: break;
    }
    return stepCountText_;
}

bool FrontPanelModel::FieldInvalid(PanelField field) const { return !FieldTextValid(field, FieldText(field)); }

void FrontPanelModel::CheckField(PanelField field, std::string_view text) {
    Text(field) = text;
    ShowCheckedField(field);
}

void FrontPanelModel::ShowCheckedField(PanelField field) {
    const std::string& text = FieldText(field);
    view_.ShowField(field, text, MarkTextBoxError(text, FieldTextValid(field, text)));
}

bool FrontPanelModel::Validate(std::initializer_list<PanelField> fields) {
    std::string message;
    for (PanelField field : fields)
        if (FieldInvalid(field)) message += std::string("\r\n") + RuleOf(field).InvalidLine + FieldText(field);
    if (message.empty()) return true;
    m_.Host.MessageBox(message, texts::kParameterError, MsgButtons::Ok);
    return false;
}

}  // namespace navo
