// "I/O Configure": the dialog over BoardConfigModel. Five tabs of board fields, the
// Options > Return To Defaults menu, and OK, Cancel and Save. The DSfdc1 boxes act on the
// controller as they are clicked; without floppy controllers the Intel and DSFDCone tabs
// are disabled.
#pragma once

#include <QDialog>
#include <QTabWidget>

#include "core/machine.h"
#include "core/util/ui/field_form.h"
#include "ioconfig/board_config_model.h"
#include "ioconfig/board_config_owners.h"
#include "iobus/io_system.h"

namespace navo {

class TUART;

class BoardConfigDialog : public QDialog {
    Q_OBJECT
public:
    // tuart: the TUART board when attached (its tab fields are then live); floppies: the
    // floppy controllers when attached (the Intel and DSFDCone tabs are then live).
    BoardConfigDialog(Machine& m, IoSystem& io, TUART* tuart, FloppyConfig* floppies, QWidget* parent = nullptr);
    BoardConfigModel& Model() { return model_; }
    void Redraw();
    void PressOk();
    void PressSave();

private:
    bool ValidateAndApply();
    // The form's row of numeric field f.
    FieldRow Field(int f, FieldPlace at);

    Machine& m_;
    BoardConfigOwners owners_;
    BoardConfigModel model_;
    FieldForm form_;
    QTabWidget* tabs_;
};

}  // namespace navo
