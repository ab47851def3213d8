// "Interrupts": the dialog over InterruptConfigModel, three tabs of text boxes whose
// colours show each box's field rule, the status letters as buttons, and the file and
// option menus.
#pragma once

#include <QDialog>
#include <QTabWidget>
#include <functional>

#include "core/util/ui/field_form.h"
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
    // The form's row of a text box over `text`, coloured by its field rule; a live stub's
    // box is enabled only while changes are allowed.
    FieldRow Box(const QString& name, FieldPlace at, std::string& text,
                 FieldState (InterruptConfigModel::*state)(int) const, int index, bool live);

    InterruptConfigModel model_;
    Platform& host_;
    ChooseFile chooseFile_;
    QTabWidget* tabs_;
    QAction* allowChange_;
    FieldForm form_;
};

}  // namespace navo
