// "Main Properties": the boot, reset and common-memory values in hexadecimal, checked as
// the user types; OK and Save take them only when every field is valid.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>

#include "core/platform.h"
#include "mainwindow/main_properties.h"

namespace navo {

class DialogSetMainProp : public QDialog {
    Q_OBJECT
public:
    // Edits `values`; `saveSettings` writes the reset, common-memory and boot groups.
    DialogSetMainProp(Platform& host, const MainPropValues& values, int32_t maxBootSector,
                      std::function<void()> saveSettings, QWidget* parent = nullptr);
    void done(int result) override;

    QLineEdit* Field(MainPropField f) const { return fields_[static_cast<std::size_t>(f)]; }
    const MainPropModel& Model() const { return model_; }

    // The buttons' work, also for tests.
    void OkClicked();
    void SaveClicked();

private:
    bool TakeFields();
    void FieldChanged(MainPropField f);
    void ShowChecks();
    void RestorePosition();

    Platform& host_;
    MainPropValues values_;
    std::function<void()> saveSettings_;
    MainPropModel model_;
    std::array<QLineEdit*, kMainPropFieldCount> fields_{};
    QLabel* lblBootSec_;
    QLabel* lblBootLength_;
    bool filling_ = true;
};

}  // namespace navo
