#include "mainwindow/ui/front_panel.h"

#include <QApplication>
#include <QSignalBlocker>

#include "core/timers.h"
#include "core/util/ui/text_box_colours.h"
#include "mainwindow/run_button_text.h"
#include "mainwindow/ui/panel_colours.h"

namespace navo {

namespace {

std::string Std(const QString& text) { return text.toStdString(); }
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

FrontPanelWidget::FrontPanelWidget(NavoSystem& sys, QWidget* parent)
    : QWidget(parent), m_(sys.M), model_(sys, *this) {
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

void FrontPanelWidget::Connect() {
    FrontPanelModel& model = model_;
    connect(cmdStep_, &QPushButton::clicked, this, [&model] { model.RunButtonClick(); });
    connect(chkStep_, &QCheckBox::toggled, this, [&model](bool on) { model.SetSingleStep(on); });
    connect(chkTrace_, &QCheckBox::toggled, this, [&model](bool on) { model.SetTrace(on); });
    connect(chkDisableIRQ_, &QCheckBox::toggled, this, [&model](bool on) { model.SetDisableIrq(on); });
    for (PanelField field : {PanelField::StepCount, PanelField::ExecutionAddress, PanelField::ExecutionBank}) {
        connect(FieldBox(field), &QLineEdit::textChanged, this,
                [&model, field](const QString& text) { model.EditField(field, Std(text)); });
    }
    connect(cmdGo_, &QPushButton::clicked, this, [&model] { model.GoClick(); });
    connect(cmdReset_, &QPushButton::clicked, this, [&model] { model.ResetClick(); });
    connect(cmdResetEmu_, &QPushButton::clicked, this, [&model] { model.ResetEmu(); });
    connect(cmdBoot_, &QPushButton::clicked, this, &FrontPanelWidget::bootClicked);
    // The bars hold the negated position, so that the fastest end is at the top.
    connect(vsThrottle_, &QScrollBar::valueChanged, this, [&model](int value) { model.SetThrottle(-value); });
    connect(lblFast_, &ClickLabel::clicked, this, [&model] { model.FastLabelClick(); });
    connect(vsHaltFactor_, &QScrollBar::valueChanged, this, [&model](int value) { model.SetHaltFactor(-value); });
    connect(cmdNMI_, &QPushButton::clicked, this, [&model] { model.NmiClick(); });
    connect(cmdSID_, &QPushButton::clicked, this, [&model] { model.SidClick(); });
    connect(cmdIOWaitCancel_, &QPushButton::clicked, this, [&model] { model.CancelIOWait(); });
    connect(cmdZsimIOWaitCancel_, &QPushButton::clicked, this, [&model] { model.CancelConsoleWait(); });
    connect(timerOneSec_, &QTimer::timeout, this, [&model] { model.OneSecond(); });
    connect(timerFDC512MS_, &QTimer::timeout, this, [this] { Fdc512msTick(m_); });
}

QLineEdit* FrontPanelWidget::FieldBox(PanelField field) const {
    switch (field) {
        case PanelField::StepCount: return txtStepCount_;
        case PanelField::ExecutionAddress: return txtExecutionAddress_;
        case PanelField::ExecutionBank: return txtExecutionBank_;
    }
    return nullptr;
}

void FrontPanelWidget::ShowCpuFrames(int instructionSet) {
    const bool i8080 = instructionSet == InstructionSet8080;
    frmSIO_->setVisible(i8080);
    frmNMI_->setVisible(!i8080);
}

// ---- Lamps --------------------------------------------------------------------------------

void FrontPanelWidget::SetSodLamp(bool on) { shpSOD_->SetColour(on ? colours::kLampRed : colours::kSodOff); }

void FrontPanelWidget::SetInputWaitLamp(bool waiting) {
    cmdZsimIOWaitCancel_->SetColour(waiting ? colours::kLampRed : colours::kLampDark);
}

void FrontPanelWidget::SetIOWaitLamp(bool on) {
    // The hand-operated panel window paints its own lamp.
    cmdIOWaitCancel_->SetColour(on ? colours::kLampRed : colours::kLampDark);
}

// ---- FrontPanelView -----------------------------------------------------------------------

void FrontPanelWidget::ShowRunButton(RunButton button) {
    const QString caption = Q(RunButtonText(button));
    cmdStep_->setText(caption);
    emit runButtonChanged(caption);
}

void FrontPanelWidget::EnableStartControls(bool enabled) {
    cmdGo_->setEnabled(enabled);
    cmdBoot_->setEnabled(enabled);
}

void FrontPanelWidget::SetStatusText(std::string_view text) { lblStatus_->setText(Q(text)); }

std::string FrontPanelWidget::StatusText() const { return Std(lblStatus_->text()); }

void FrontPanelWidget::ShowCaption(std::string_view caption) { window()->setWindowTitle(Q(caption)); }

void FrontPanelWidget::ShowField(PanelField field, std::string_view text, const TextBoxCheck& check) {
    QLineEdit* box = FieldBox(field);
    if (Std(box->text()) != text) {
        const QSignalBlocker blocker(box);
        box->setText(Q(text));
    }
    ApplyTextBoxCheck(box, check);
}

void FrontPanelWidget::ShowSwitches(bool singleStep, bool trace, bool disableIrq) {
    const QSignalBlocker step(chkStep_);
    const QSignalBlocker traceBlocker(chkTrace_);
    const QSignalBlocker irq(chkDisableIRQ_);
    chkStep_->setChecked(singleStep);
    chkTrace_->setChecked(trace);
    chkDisableIRQ_->setChecked(disableIrq);
}

void FrontPanelWidget::ShowThrottle(int position) {
    const QSignalBlocker blocker(vsThrottle_);
    vsThrottle_->setValue(-position);
}

void FrontPanelWidget::ShowFast(bool fast) {
    lblFast_->setText(fast ? QStringLiteral("Fast") : QStringLiteral("Slow"));
}

void FrontPanelWidget::ShowHaltFactor(int value) {
    const QSignalBlocker blocker(vsHaltFactor_);
    vsHaltFactor_->setValue(-value);
}

void FrontPanelWidget::ShowSid(bool high) { cmdSID_->SetColour(high ? colours::kSidHigh : colours::kSidLow); }

void FrontPanelWidget::ShowSpeed(std::string_view text) { lblSpeedMHZ_->setText(Q(text)); }

void FrontPanelWidget::FocusDummy() { cmdDummy_->setFocus(); }

void FrontPanelWidget::FocusRunButton() { cmdStep_->setFocus(); }

void FrontPanelWidget::RepaintNow() { window()->repaint(); }

void FrontPanelWidget::ShowBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace navo
