// The front panel of the main window: the buttons, switches, fields, scroll bars and
// lamps of FrontPanelModel. Every control goes to the model, and the model shows its
// state back through FrontPanelView; the machine's calls reach it through the main
// window's FrontPanel.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "iobus/io_system.h"
#include "core/util/ui/colour_widgets.h"
#include "mainwindow/front_panel_model.h"

namespace navo {

class FrontPanelWidget : public QWidget, public FrontPanelView {
    Q_OBJECT
public:
    FrontPanelWidget(NavoSystem& sys, QWidget* parent = nullptr);

    FrontPanelModel& Model() { return model_; }
    const FrontPanelModel& Model() const { return model_; }

    // cmdZsimIOWaitCancel: red while a console or parallel input waits.
    void SetInputWaitLamp(bool waiting);
    // shpSOD: the 8085's serial output.
    void SetSodLamp(bool on);
    // Shows the NMI frame for the Z80 and the SID/SOD frame for the 8080/8085.
    void ShowCpuFrames(int instructionSet);
    void SetVersionText(const QString& text) { lblVersion_->setText(text); }

    // FrontPanelView: what the model shows.
    void ShowRunButton(RunButton button) override;
    void EnableStartControls(bool enabled) override;
    void SetStatusText(std::string_view text) override;
    std::string StatusText() const override;
    void ShowCaption(std::string_view caption) override;
    void ShowField(PanelField field, std::string_view text, const TextBoxCheck& check) override;
    void ShowSwitches(bool singleStep, bool trace, bool disableIrq) override;
    void ShowThrottle(int position) override;
    void ShowFast(bool fast) override;
    void ShowHaltFactor(int value) override;
    void ShowSid(bool high) override;
    void SetIOWaitLamp(bool on) override;
    void ShowSpeed(std::string_view text) override;
    void RefreshDisplay() override {
        if (DisplayRefresh) DisplayRefresh();
    }
    // The display window's refresh while "Hex Display ..." is checked.
    std::function<void()> DisplayRefresh;
    void FocusDummy() override;
    void FocusRunButton() override;
    void RepaintNow() override;
    void ShowBusy(bool busy) override;

signals:
    // The run button's caption changed (the Run menu's entry follows).
    void runButtonChanged(const QString& caption);
    // cmdBoot: the window boots drive A:.
    void bootClicked();

private:
    void BuildControls();
    void Connect();
    QLineEdit* FieldBox(PanelField field) const;

    Machine& m_;
    FrontPanelModel model_;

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
    QPushButton* cmdBoot_;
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
};

}  // namespace navo
