// "I/O Devices": the dialog over DeviceAssignmentModel: sixteen rows of six kind boxes
// and a properties button, with OK, Apply and Cancel.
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
    void Redraw();
    void PressOk();
    void PressApply();

private:
    DeviceAssignmentModel model_;
    Platform& host_;
    std::array<std::array<QCheckBox*, 6>, kDeviceCount> boxes_{};
};

}  // namespace navo
