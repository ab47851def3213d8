// "IO Remap": the dialog over PortRemapModel: per side a map box, the port list, the
// command buttons and the value list; the Sync box; OK writes the tables back.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <array>

#include "core/platform.h"
#include "ioconfig/port_remap_model.h"

namespace navo {

class RemapDialog : public QDialog {
    Q_OBJECT
public:
    RemapDialog(PortRouter& router, Platform& host, QWidget* parent = nullptr);
    PortRemapModel& Model() { return model_; }
    void Redraw();

private:
    void Command(void (PortRemapModel::*command)(int), int side);

    PortRemapModel model_;
    std::array<QComboBox*, 2> maps_{};
    std::array<QListWidget*, 2> ports_{};
    std::array<QListWidget*, 2> values_{};
    std::array<QLabel*, 2> labels_{};
    QCheckBox* chkSync_;
};

}  // namespace navo
