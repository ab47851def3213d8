// "Interrupts": the dialog over InterruptConfigModel, three tabs of text boxes whose
// colours show each box's field rule, the status letters as buttons, and the file and
// option menus.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <functional>

#include "ioconfig/interrupt_config_model.h"

class QAction;

namespace navo {

class InterruptsDialog : public QDialog {
    Q_OBJECT
public:
    // chooseFile("Open" or "Save", "IDA" or "IRS") asks the file dialog; "" cancels.
    using ChooseFile = std::function<std::string(const char* openSave, const char* kind)>;
    InterruptsDialog(InterruptTargets live, Platform& host, ChooseFile chooseFile, QWidget* parent = nullptr);

    // ShowInterrupts: fills from the live values and shows modally.
    void ShowInterrupts();
    InterruptConfigModel& Model() { return model_; }
    void Redraw();
    void PressOk();
    void PressSave();

private:
    QLineEdit* Box(const std::string& text, std::function<void(const std::string&)> edit);

    InterruptConfigModel model_;
    Platform& host_;
    ChooseFile chooseFile_;
    QTabWidget* tabs_;
    QAction* allowChange_;
    std::array<QLineEdit*, kAssignmentBoxCount> assignment_{};
    std::array<QLineEdit*, kInterruptStubCount> resetAck_{}, resetVector_{}, ack_{}, vector_{};
    std::array<QPushButton*, kInterruptStubCount> letters_{};
};

}  // namespace navo
