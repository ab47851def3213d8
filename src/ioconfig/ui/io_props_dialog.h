// "I/O Properties": the dialog over IOPropsModel. Every click and edit goes to the model;
// the controls are then redrawn from it. QtDevicePropsDialog is the device layer's way in.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <functional>

#include "core/platform.h"
#include "ioconfig/io_props_model.h"

namespace navo {

class IOPropsDialog : public QDialog {
    Q_OBJECT
public:
    // chooseFile("Open" or "Save") asks the file dialog of kind PIO; it returns the path
    // and the file's title, or an empty path.
    using ChooseFile = std::function<std::pair<std::string, std::string>(const char* openSave)>;
    IOPropsDialog(Platform& host, ChooseFile chooseFile, QWidget* parent = nullptr);

    // Fills from `values`, shows modally; true after OK (then Model().V holds the result).
    bool ShowIOProps(const DevicePropsValues& values);
    IOPropsModel& Model() { return model_; }
    void Redraw();

    // The actions of the buttons, for the view and for tests.
    void PressOk();
    void PressSaveSettings();
    void PressLoadFromFile();
    void PressSaveToFile();

private:
    IOPropsModel model_;
    Platform& host_;
    ChooseFile chooseFile_;
    QLabel* lblIOtypeName_;
    QComboBox* cmboIOtype_;
    std::array<QGroupBox*, kPropsGroupCount> frames_{};
    std::array<std::array<QRadioButton*, 9>, kPropsGroupCount> bits_{};
    std::array<std::array<QRadioButton*, 2>, kPropsGroupCount> states_{};
    std::array<QLabel*, kPropsGroupCount> maskLabels_{};
    std::array<QLabel*, kPropsGroupCount> valueLabels_{};
    QLineEdit* txtStatusValue_;
    QCheckBox* chkInInvert_;
    QCheckBox* chkOutInvert_;
};

// Opens IOPropsDialog for ShowDeviceProps.
class QtDevicePropsDialog : public DevicePropsDialog {
public:
    QtDevicePropsDialog(Platform& host, IOPropsDialog::ChooseFile chooseFile, QWidget* parent)
        : host_(host), chooseFile_(std::move(chooseFile)), parent_(parent) {}
    bool ShowIOProps(DevicePropsValues& values) override;

private:
    Platform& host_;
    IOPropsDialog::ChooseFile chooseFile_;
    QWidget* parent_;
};

}  // namespace navo
