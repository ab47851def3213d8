// The "Drives Properties" window: a thin view over DrivePropsModel. Every user action goes
// to the model; the widgets then show the model's controls again (texts, selections,
// boxes, colours, visibility). Widgets carry the model's control names as object names.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/util/ui/field_form.h"
#include "diskformats/drive_props_model.h"
#include "diskformats/new_disk_model.h"
#include "iobus/console_window_common.h"  // kTwipsPerPixel: the settings keep twips

class QBoxLayout;
class QWidget;

namespace navo {

class DrivePropsDialog : public QDialog {
public:
    // The model must be loaded (DrivePropsModel::Load) before.
    DrivePropsDialog(DrivePropsModel& model, QWidget* parent = nullptr);

    // Shows every control as the model holds it.
    void Refresh();
    QWidget* Control(Ctl c) const { return widgets_[Index(c)]; }

    void reject() override;

protected:
    // OK takes the focus as the dialog shows and whenever it becomes the active window.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Build();
    // The form's row of control c: its kind from the model, `width` for a text box,
    // `caption` for a check box.
    FieldRow Bind(Ctl c, FieldPlace at, int width = 64, const char* caption = nullptr);
    // After an action: the view follows the model, and the window closes once hidden.
    void Follow();

    DrivePropsModel& model_;
    FieldForm form_;
    std::array<QWidget*, kDrivePropsControlCount> widgets_{};
    class QPushButton* okButton_ = nullptr;
    QBoxLayout* columns_ = nullptr;  // the controls, then the boot frame
    int rightMargin_ = 0;
    class QAction* saveMenu_ = nullptr;
};

// The modal show of a caller: loads the model's window for its DriveIndex, runs
// `afterLoad` (the IMD import of a mounting), shows the dialog and unloads it again.
// Gives DriveDialogResult.
int ShowDrivePropsDialog(DrivePropsModel& model, QWidget* parent,
                         const std::function<void(DrivePropsModel&)>& afterLoad = {});

// The presenter the new disk image dialog opens the template's dialog with.
class QtDrivePropsPresenter : public DrivePropsPresenter {
public:
    explicit QtDrivePropsPresenter(QWidget* parent) : parent_(parent) {}
    void ShowDriveProps(DrivePropsModel& props) override { ShowDrivePropsDialog(props, parent_); }

private:
    QWidget* parent_;
};

// Puts a dialog where it opens: its stored place (the frame's top-left corner), brought
// back onto the screen where it lies off it; with none where Qt and the window manager
// place a dialog. And its stored window state.
void PlaceDialog(QWidget& dialog, const DialogPlacement& stored);

}  // namespace navo
