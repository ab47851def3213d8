#include "mainwindow/ui/front_panel.h"

#include <QApplication>

#include "core/interrupts.h"
#include "core/run_loop.h"
#include "core/run_state.h"
#include "core/timers.h"
#include "core/util/number_parse.h"
#include "core/util/text_box_check.h"
#include "core/util/ui/text_box_colours.h"
#include "iobus/machine_init.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/speed_text.h"
#include "mainwindow/throttle.h"
#include "mainwindow/ui/panel_colours.h"
#include "mainwindow/window_caption.h"

namespace navo {

namespace {

std::string Std(const QString& text) { return text.toStdString(); }
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }


}  // namespace

FrontPanel::FrontPanel(Machine& m, IoSystem& io, QWidget* parent) : QWidget(parent), m_(m), io_(io) {
    setObjectName(QStringLiteral("frontPanel"));
    timerOneSec_ = new QTimer(this);
    timerOneSec_->setObjectName(QStringLiteral("TimerOneSec"));
    timerFDC512MS_ = new QTimer(this);
    timerFDC512MS_->setObjectName(QStringLiteral("timerFDC512MS"));
    BuildControls();
    Connect();
    timerOneSec_->start(1000);
    timerFDC512MS_->start(512);
}

void FrontPanel::Connect() {
    connect(cmdStep_, &QPushButton::clicked, this, &FrontPanel::RunButtonClick);
    connect(chkStep_, &QCheckBox::toggled, this, &FrontPanel::OnStepModeToggled);
    connect(txtStepCount_, &QLineEdit::textChanged, this, &FrontPanel::OnStepCountChanged);
    connect(chkTrace_, &QCheckBox::toggled, this, [this](bool on) {
        m_.Run.TraceOn = on;
        FocusDummy();
    });
    connect(chkDisableIRQ_, &QCheckBox::toggled, this, [this](bool on) {
        m_.Run.DisableIRQ = on;
        FocusDummy();
    });
    connect(cmdGo_, &QPushButton::clicked, this, &FrontPanel::OnGoClicked);
    connect(txtExecutionAddress_, &QLineEdit::textChanged, this, [this](const QString& text) {
        executionAddressInvalid_ =
            ApplyTextBoxCheck(txtExecutionAddress_, MarkTextBoxError(Std(text), IsHexText(Std(text), 4)));
    });
    connect(txtExecutionBank_, &QLineEdit::textChanged, this, [this](const QString& text) {
        executionBankInvalid_ =
            ApplyTextBoxCheck(txtExecutionBank_, MarkTextBoxError(Std(text), IsHexText(Std(text), 1)));
    });
    connect(cmdReset_, &QPushButton::clicked, this, [this] {
        ResetExe();
        FocusDummy();
    });
    connect(cmdResetEmu_, &QPushButton::clicked, this, &FrontPanel::ResetEmu);
    connect(vsThrottle_, &QScrollBar::valueChanged, this, [this](int value) { OnThrottleChanged(-value); });
    connect(lblFast_, &ClickLabel::clicked, this, &FrontPanel::OnFastClicked);
    connect(vsHaltFactor_, &QScrollBar::valueChanged, this, [this](int value) { OnHaltFactorChanged(-value); });
    connect(cmdNMI_, &QPushButton::clicked, this, &FrontPanel::OnNmiClicked);
    connect(cmdSID_, &QPushButton::clicked, this, &FrontPanel::OnSidClicked);
    connect(cmdIOWaitCancel_, &QPushButton::clicked, this, &FrontPanel::OnIOWaitCancelClicked);
    connect(cmdZsimIOWaitCancel_, &QPushButton::clicked, this, &FrontPanel::OnInputWaitCancelClicked);
    connect(timerOneSec_, &QTimer::timeout, this, &FrontPanel::OnOneSecond);
    connect(timerFDC512MS_, &QTimer::timeout, this, [this] { Fdc512msTick(m_); });
}

// ---- Public operations ------------------------------------------------------------------

void FrontPanel::UpdateCaption(std::string_view word) {
    const std::string status = word.empty() ? StatusText() : std::string(word);
    window()->setWindowTitle(Q(WindowCaption(m_.ProfileName, status)));
}

void FrontPanel::SetFast(bool fast) {
    lblFast_->setText(fast ? QStringLiteral("Fast") : QStringLiteral("Slow"));
    m_.Run.FastMode = fast;
}

void FrontPanel::StartRun() {
    m_.Run.StepCounter = m_.Run.StepCount;
    SetRunButton(texts::kStop);
    m_.Run.Running = true;
    SetStartControlsEnabled(false);
    SetStatusText(texts::kStatusRunning);
    UpdateCaption(texts::kStatusRunning);
}

void FrontPanel::StopExe() {
    RunState& r = m_.Run;
    r.RunButtonWord = navo::RunButtonCaption(r, chkStep_->isChecked() ? texts::kStep : texts::kRun);
    SetRunButton(Q(r.RunButtonWord));
    SetStartControlsEnabled(true);
    r.Running = false;
    ShowStopStatus();
    FocusDummy();
}

void FrontPanel::GoExe(uint32_t address, uint8_t bank) {
    m_.Run.Running = false;
    SetStatusText(texts::kStatusStopped);
    UpdateCaption(texts::kStatusStopped);
    m_.Cpu.RegPC = static_cast<uint16_t>(address);
    m_.Mem.SetLowerBank(bank);
    m_.Mem.SetBankSelect(BitMask(bank));
    m_.Mem.SetCommonAddresses(m_.Mem.CommonStart, m_.Mem.CommonEnd);
    if (m_.Run.SingleStep) {
        m_.Run.Running = false;
        ShowStopStatus();
    } else {
        StartRun();
    }
}

void FrontPanel::ResetExe() {
    m_.Run.Running = false;
    SetStatusText(texts::kStatusReseting);
    UpdateCaption(texts::kStatusReseting);
    ResetCPUAndIO(m_, io_);
    if (m_.Run.SingleStep) {
        m_.Run.Running = false;
        ShowStopStatus();
    } else {
        StartRun();
    }
    FocusDummy();
}

void FrontPanel::StepRunContStop() {
    const QString caption = cmdStep_->text();
    if (caption == QLatin1String(texts::kStop)) {
        StopExe();
    } else if (caption == QLatin1String(texts::kStep)) {
        m_.Run.SkipBreakOnce = true;
        StartRun();
        SetRunButton(texts::kWait);
    } else if (caption == QLatin1String(texts::kRun)) {
        StartRun();
        ShowSystemConsole();
    } else if (caption == QLatin1String(texts::kCont)) {
        m_.Run.SkipBreakOnce = true;
        StartRun();
        ShowSystemConsole();
    }
}

void FrontPanel::ShowSystemConsole() {
    FocusDummy();
    // Bringing the active TTY or CRT window to the front arrives with the terminal windows.
}

void FrontPanel::ResetEmu() {
    SetStatusText(texts::kStatusResetting);
    UpdateCaption(texts::kStatusResetting);
    window()->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InitMachine(m_, io_);
    SetStartControlsEnabled(true);
    QApplication::restoreOverrideCursor();
    UpdateCaption();
    FocusDummy();
}

// ---- Platform services ------------------------------------------------------------------

void FrontPanel::SetStatusText(std::string_view text) { lblStatus_->setText(Q(text)); }

std::string FrontPanel::StatusText() const { return Std(lblStatus_->text()); }

void FrontPanel::StopRefresh(std::string_view runButtonWord) {
    SetRunButton(Q(runButtonWord));
    cmdStep_->setEnabled(true);
    SetStartControlsEnabled(true);
    UpdateCaption();
    window()->repaint();
}

void FrontPanel::RefreshFrontPanel() {
    const RunState& r = m_.Run;
    for (QWidget* w : {static_cast<QWidget*>(chkStep_), static_cast<QWidget*>(chkTrace_),
                       static_cast<QWidget*>(chkDisableIRQ_), static_cast<QWidget*>(txtStepCount_)})
        w->blockSignals(true);
    chkStep_->setChecked(r.SingleStep);
    chkTrace_->setChecked(r.TraceOn);
    chkDisableIRQ_->setChecked(r.DisableIRQ);
    txtStepCount_->setText(QString::number(r.StepCount));
    for (QWidget* w : {static_cast<QWidget*>(chkStep_), static_cast<QWidget*>(chkTrace_),
                       static_cast<QWidget*>(chkDisableIRQ_), static_cast<QWidget*>(txtStepCount_)})
        w->blockSignals(false);
    const std::string count = Std(txtStepCount_->text());
    stepCountInvalid_ = ApplyTextBoxCheck(txtStepCount_, MarkTextBoxError(count, IsDecText(count, 5)));
    lblFast_->setText(r.FastMode ? QStringLiteral("Fast") : QStringLiteral("Slow"));
    SetRunButton(Q(r.RunButtonWord));
    cmdSID_->SetColour(m_.Cpu.SidState ? colours::kSidHigh : colours::kSidLow);
    RefreshWaitLamps();
    window()->repaint();
}

void FrontPanel::SetSodLamp(bool on) { shpSOD_->SetColour(on ? colours::kLampRed : colours::kSodOff); }

// ---- Window services --------------------------------------------------------------------

void FrontPanel::SetThrottle(int position) {
    if (vsThrottle_->value() == -position) {
        OnThrottleChanged(position);
    } else {
        vsThrottle_->setValue(-position);
    }
}

void FrontPanel::SetHaltFactor(int value) {
    if (vsHaltFactor_->value() == -value) {
        OnHaltFactorChanged(value);
    } else {
        vsHaltFactor_->setValue(-value);
    }
}

void FrontPanel::ShowCpuFrames(int instructionSet) {
    const bool i8080 = instructionSet == InstructionSet8080;
    frmSIO_->setVisible(i8080);
    frmNMI_->setVisible(!i8080);
}

void FrontPanel::SetGotoTexts(const QString& address, const QString& bank) {
    txtExecutionAddress_->setText(address);
    txtExecutionBank_->setText(bank);
}

// ---- Helpers ----------------------------------------------------------------------------

void FrontPanel::SetRunButton(const QString& caption) {
    cmdStep_->setText(caption);
    emit runButtonChanged(caption, cmdStep_->isEnabled());
}

void FrontPanel::SetStartControlsEnabled(bool enabled) {
    cmdGo_->setEnabled(enabled);
}

void FrontPanel::ShowStopStatus() {
    SetStatusText(texts::kStatusStoppedAt + PCText(m_));
    UpdateCaption();
}

void FrontPanel::FocusDummy() { cmdDummy_->setFocus(); }

bool FrontPanel::ValidateStepCount() {
    std::string message;
    if (stepCountInvalid_) message += std::string("\r\n") + texts::kStepCountInvalid + Std(txtStepCount_->text());
    if (message.empty()) return true;
    m_.Host.MessageBox(message, texts::kParameterError, MsgButtons::Ok);
    return false;
}

bool FrontPanel::ValidateExecutionFields() {
    std::string message;
    if (executionAddressInvalid_)
        message += std::string("\r\n") + texts::kExecutionAddressInvalid + Std(txtExecutionAddress_->text());
    if (executionBankInvalid_)
        message += std::string("\r\n") + texts::kExecutionBankInvalid + Std(txtExecutionBank_->text());
    if (message.empty()) return true;
    m_.Host.MessageBox(message, texts::kParameterError, MsgButtons::Ok);
    return false;
}

// ---- Handlers ---------------------------------------------------------------------------

void FrontPanel::RunButtonClick() {
    if (ValidateStepCount()) StepRunContStop();
}

void FrontPanel::OnStepModeToggled(bool checked) {
    RunState& r = m_.Run;
    r.SingleStep = checked;
    r.RunButtonWord = navo::RunButtonCaption(r, checked ? texts::kStep : texts::kRun);
    SetRunButton(Q(r.RunButtonWord));
    r.DebugChecks = AnyDebugStopSet(r);
    cmdStep_->setFocus();
}

void FrontPanel::OnStepCountChanged(const QString& text) {
    const std::string t = Std(text);
    stepCountInvalid_ = ApplyTextBoxCheck(txtStepCount_, MarkTextBoxError(t, IsDecText(t, 5)));
    int32_t n = stepCountInvalid_ ? 1 : static_cast<int32_t>(DecTextToValue(t, 6));
    if (n < 1) {
        txtStepCount_->setText(QStringLiteral("1"));
        n = 1;
    }
    m_.Run.StepCount = n;
}

void FrontPanel::OnGoClicked() {
    if (ValidateExecutionFields()) {
        const auto address = static_cast<uint32_t>(HexTextToValue(Std(txtExecutionAddress_->text()), 4));
        const auto bank = static_cast<uint8_t>(HexTextToValue(Std(txtExecutionBank_->text()), 1));
        GoExe(address, bank);
    }
    FocusDummy();
}

void FrontPanel::OnThrottleChanged(int position) {
    m_.Run.StopRequest = true;
    m_.Run.SetYieldPeriod(YieldPeriodForThrottle(position));
    SetFast(IsFastThrottle(position));
    FocusDummy();
}

void FrontPanel::OnFastClicked() { SetThrottle(m_.Run.FastMode ? 0 : kThrottleFastest); }

void FrontPanel::OnHaltFactorChanged(int value) { m_.Run.HaltFactor = HaltFactorForValue(value); }

void FrontPanel::OnNmiClicked() {
    const int stub = io_.Assignments.NmiDevInterrupt;
    if (stub != 0) {
        SetInterruptRequest(m_.Ints, stub, true);
    } else {
        m_.Ints.InterruptStubs[0].Pending = true;
    }
    FocusDummy();
}

void FrontPanel::OnSidClicked() {
    m_.Cpu.SidState = !m_.Cpu.SidState;
    cmdSID_->SetColour(m_.Cpu.SidState ? colours::kSidHigh : colours::kSidLow);
    FocusDummy();
}

void FrontPanel::OnIOWaitCancelClicked() {
    SetIOWaitIndicator(m_, false);
    FocusDummy();
}

void FrontPanel::OnInputWaitCancelClicked() {
    io_.Wait.SetInputWaitLight(false);
    FocusDummy();
}

void FrontPanel::OnOneSecond() {
    lblSpeedMHZ_->setText(Q(SpeedText(m_.Run.TStatesThisSecond)));
    m_.Run.TStatesThisSecond = 0;
}

void FrontPanel::SetInputWaitLamp(bool waiting) {
    cmdZsimIOWaitCancel_->SetColour(waiting ? colours::kLampRed : colours::kLampDark);
}

void FrontPanel::RefreshWaitLamps() {
    cmdIOWaitCancel_->SetColour(m_.Run.IOWaitActive ? colours::kLampRed : colours::kLampDark);
}

}  // namespace navo
