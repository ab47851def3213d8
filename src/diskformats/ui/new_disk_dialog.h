// The "Create New Disk" window: a thin view over NewDiskModel. While an image is written
// the model lets the window run between blocks; closing the window then is "Cancel".
#pragma once

#include <QDialog>

#include "diskformats/new_disk_model.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace navo {

class NewDiskDialog : public QDialog {
public:
    // The model must be loaded (NewDiskModel::Load) before.
    NewDiskDialog(NewDiskModel& model, QWidget* parent = nullptr);
    ~NewDiskDialog() override;

    void Refresh();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Follow();

    NewDiskModel& model_;
    QLineEdit* txtDiskSize_ = nullptr;
    QLineEdit* txtFillByte_ = nullptr;
    QLabel* lblDiskSize_ = nullptr;
    QLabel* lblFillByte_ = nullptr;
    QLabel* lblCount_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdIMD_ = nullptr;
};

// Loads the model, shows the dialog modally and unloads it.
void ShowNewDiskDialog(NewDiskModel& model, QWidget* parent);

}  // namespace navo
