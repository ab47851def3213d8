// "I/O Devices": the dialog over DeviceAssignmentModel: sixteen rows of six kind boxes
// and a properties button, with OK, Apply and Cancel. It stays above the other windows,
// and steps aside while Apply and OK open the chosen windows.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <array>

#include "ioconfig/device_assignment_model.h"

namespace navo {

class DevicesDialog : public QDialog {
    Q_OBJECT
public:
    DevicesDialog(Machine& m, IoSystem& io, int maxCrts, QWidget* parent = nullptr);
    DeviceAssignmentModel& Model() { return model_; }
    // Shows the dialog modally until OK, Cancel or its close box ends it; gives the result.
    // Not exec(): hiding an exec()'d dialog ends it, and Apply hides it for a while.
    int Run();
    void Redraw();
    void PressOk();
    void PressApply();

private:
    DeviceAssignmentModel model_;
    Platform& host_;
    std::array<std::array<QCheckBox*, 6>, kDeviceCount> boxes_{};
};

}  // namespace navo
