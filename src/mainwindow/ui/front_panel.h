// The front panel of the main window: the buttons, switches, fields, scroll bars and
// lamps with which the user starts, steps, stops and resets the machine, sets its speed,
// raises an NMI, toggles SID and reads the effective clock. It never executes an
// instruction: it sets the run state and returns, and the run loop acts on it.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "iobus/io_system.h"
#include "core/util/ui/colour_widgets.h"

namespace navo {

class FrontPanel : public QWidget {
    Q_OBJECT
public:
    FrontPanel(Machine& m, IoSystem& io, QWidget* parent = nullptr);

    // ---- Operations of the main window, also used by the boot, the debugger and the disks.
    // Sets PC and bank and starts, or only positions in single-step mode.
    void GoExe(uint32_t address, uint8_t bank);
    // Resets processor and devices, then starts, or only positions in single-step mode.
    void ResetExe();
    // Acts on the run button's caption.
    void StepRunContStop();
    // Stops the machine and restores the panel.
    void StopExe();
    // The window caption from pString, or from the status when it is empty.
    void UpdateCaption(std::string_view word = "");
    void SetFast(bool fast);
    void StartRun();
    void ShowSystemConsole();
    // "Reset Emu": initialises the whole machine again.
    void ResetEmu();

    // ---- What the run loop and machine initialisation ask through the platform.
    void SetStatusText(std::string_view text);
    std::string StatusText() const;
    void StopRefresh(std::string_view runButtonWord);
    void RefreshFrontPanel();
    void SetSodLamp(bool on);
    // The I/O-wait lamp follows IOWaitActive.
    void RefreshWaitLamps();
    // cmdZsimIOWaitCancel: red while a console or parallel input waits.
    void SetInputWaitLamp(bool waiting);

    // ---- Used by the window.
    void SetThrottle(int position);
    void SetHaltFactor(int value);
    // Shows the NMI frame for the Z80 and the SID/SOD frame for the 8080/8085.
    void ShowCpuFrames(int instructionSet);
    QString ExecutionAddressText() const { return txtExecutionAddress_->text(); }
    QString ExecutionBankText() const { return txtExecutionBank_->text(); }
    void SetGotoTexts(const QString& address, const QString& bank);
    void SetVersionText(const QString& text) { lblVersion_->setText(text); }
    QString RunButtonCaption() const { return cmdStep_->text(); }
    // A click on the run button (or its menu entry): checks the step count, then acts.
    void RunButtonClick();

signals:
    // The run button's caption or availability changed (the Run menu's entry follows).
    void runButtonChanged(const QString& caption, bool enabled);

private:
    void BuildControls();
    void Connect();

    void SetRunButton(const QString& caption);
    void SetStartControlsEnabled(bool enabled);
    void ShowStopStatus();
    void FocusDummy();
    bool ValidateStepCount();
    bool ValidateExecutionFields();

    void OnStepModeToggled(bool checked);
    void OnStepCountChanged(const QString& text);
    void OnGoClicked();
    void OnThrottleChanged(int position);
    void OnFastClicked();
    void OnHaltFactorChanged(int value);
    void OnNmiClicked();
    void OnSidClicked();
    void OnIOWaitCancelClicked();
    void OnInputWaitCancelClicked();
    void OnOneSecond();

    Machine& m_;
    IoSystem& io_;

    QPushButton* cmdStep_;
    QCheckBox* chkStep_;
    QLineEdit* txtStepCount_;
    QCheckBox* chkTrace_;
    QCheckBox* chkDisableIRQ_;
    QPushButton* cmdGo_;
    QLineEdit* txtExecutionAddress_;
    QLineEdit* txtExecutionBank_;
    QPushButton* cmdReset_;
    QPushButton* cmdResetEmu_;
    QLabel* lblStatus_;
    QScrollBar* vsThrottle_;
    ClickLabel* lblFast_;
    QScrollBar* vsHaltFactor_;
    QLabel* lblSpeedMHZ_;
    QGroupBox* frmNMI_;
    ColourButton* cmdNMI_;
    QGroupBox* frmSIO_;
    ColourButton* cmdSID_;
    Lamp* shpSOD_;
    ColourButton* cmdIOWaitCancel_;
    ColourButton* cmdZsimIOWaitCancel_;
    QLabel* lblIOWait_;
    QLabel* lblVersion_;
    QPushButton* cmdDummy_;
    QTimer* timerOneSec_;
    QTimer* timerFDC512MS_;

    bool stepCountInvalid_ = false;
    bool executionAddressInvalid_ = false;
    bool executionBankInvalid_ = false;
};

}  // namespace navo
