// "I/O Configure": the dialog over BoardConfigModel. Five tabs of board fields, the
// Options > Return To Defaults menu, and OK, Cancel and Save. The Intellec and DSfdc1
// tabs stay disabled: the floppy controllers are not reachable from here.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>

#include "core/machine.h"
#include "ioconfig/board_config_model.h"
#include "iobus/io_system.h"

namespace navo {

class TUART;

class BoardConfigDialog : public QDialog {
    Q_OBJECT
public:
    // tuart: the TUART board when attached (its tab fields are then live).
    BoardConfigDialog(Machine& m, IoSystem& io, TUART* tuart, QWidget* parent = nullptr);
    BoardConfigModel& Model() { return model_; }
    void Redraw();
    void PressOk();
    void PressSave();

private:
    BoardConfigValues Live() const;
    bool ValidateAndApply();

    Machine& m_;
    IoSystem& io_;
    TUART* tuart_;
    BoardConfigModel model_;
    QTabWidget* tabs_;
    std::array<QLineEdit*, BoardFieldCount> fields_{};
    std::array<QPushButton*, kBoardSwitchCount> switches_{};
    QCheckBox* chkWDUseCMDside_;
    QCheckBox* chkWDFLip_;
    std::array<QCheckBox*, 2> chkSens_{};
    std::array<QCheckBox*, 2> chkDouble_{};
};

}  // namespace navo
