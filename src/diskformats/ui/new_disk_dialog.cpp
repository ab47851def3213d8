/*
 * Shows the form for a new disk image and passes typed text and button clicks to the model, after
 * which Follow redraws the widgets and closes the window if the model says it is closed. The model
 * can also ask for a redraw itself through its Refresh hook, which the dialog sets on construction
 * and clears on destruction. ShowNewDiskDialog loads the model, runs the dialog modally and
 * unloads the model with the window's last place.
 */
#include "diskformats/ui/new_disk_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>

#include "core/util/ui/text_box_colours.h"
#include "core/util/ui/window_place.h"
#include "diskformats/disk_format_texts.h"
#include "diskformats/ui/drive_props_dialog.h"

namespace navo {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Hands back the same pointer with its own type, so a widget can be made, named and put in the
// grid in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

NewDiskDialog::NewDiskDialog(NewDiskModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("DialogNewDisk"));
    setWindowTitle(Q(format_texts::kNewDiskCaption));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Named(new QLabel(QStringLiteral("Decimal")), "Label4"), 0, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Disk Size")), "Label1"), 1, 0);
    txtDiskSize_ = Named(new QLineEdit, "txtDiskSize");
    grid->addWidget(txtDiskSize_, 1, 1);
    lblDiskSize_ = Named(new QLabel, "lblDiskSize");
    grid->addWidget(lblDiskSize_, 1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Fill Byte")), "Label2"), 2, 0);
    txtFillByte_ = Named(new QLineEdit, "txtFillByte");
    grid->addWidget(txtFillByte_, 2, 1);
    lblFillByte_ = Named(new QLabel, "lblFillByte");
    grid->addWidget(lblFillByte_, 2, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Maximum Disk Size = 512M")), "Label3"), 3, 0, 1, 3);
    progress_ = Named(new QProgressBar, "ProgressBar1");
    progress_->setRange(0, 100);
    grid->addWidget(progress_, 4, 0, 1, 3);
    lblCount_ = Named(new QLabel, "lblCount");
    grid->addWidget(lblCount_, 5, 0, 1, 3);
    cmdOK_ = Named(new QPushButton(QStringLiteral("Create RAW")), "cmdOK");
    cmdIMD_ = Named(new QPushButton(QStringLiteral("Create IMD")), "cmdIMD");
    auto* cmdDiskSize = Named(new QPushButton(QStringLiteral("Open Drive Properties")), "cmdDiskSize");
    auto* cmdCancel = Named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");
    grid->addWidget(cmdOK_, 6, 0);
    grid->addWidget(cmdIMD_, 6, 1);
    grid->addWidget(cmdDiskSize, 7, 0, 1, 2);
    grid->addWidget(cmdCancel, 6, 2);
    // No button is default or auto-default, so Enter in a text box does not start writing an
    // image.
    for (QPushButton* b : {cmdOK_, cmdIMD_, cmdDiskSize, cmdCancel}) b->setAutoDefault(false);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // textEdited fires for the user's typing only, not for setText, so the redraw in Follow cannot
    // come back here as new input.
    connect(txtDiskSize_, &QLineEdit::textEdited, this, [this](const QString& t) {
        model_.UserText(NewDiskModel::DiskSizeBox, t.toStdString());
        Follow();
    });
    connect(txtFillByte_, &QLineEdit::textEdited, this, [this](const QString& t) {
        model_.UserText(NewDiskModel::FillByteBox, t.toStdString());
        Follow();
    });
    auto action = [this](QPushButton* b, void (NewDiskModel::*what)()) {
        connect(b, &QPushButton::clicked, this, [this, what] {
            // std::invoke, not (model_.*what)(): GCC 12 with -fsanitize=vptr reads the
            // reference member from the closure instead of from this in that form.
            std::invoke(what, model_);
            Follow();
        });
    };
    action(cmdOK_, &NewDiskModel::ClickCreateRaw);
    action(cmdIMD_, &NewDiskModel::ClickCreateIMD);
    action(cmdDiskSize, &NewDiskModel::ClickDiskSize);
    action(cmdCancel, &NewDiskModel::ClickCancel);
    // Lets the model redraw the window while one of its own actions is still running, when Follow
    // has not been reached yet.
    model_.Refresh = [this] { Refresh(); };
    Refresh();
}

// The model outlives the dialog; a hook left in place would call into a destroyed object.
NewDiskDialog::~NewDiskDialog() { model_.Refresh = nullptr; }

void NewDiskDialog::Refresh() {
    auto show = [](QLineEdit* box, const ControlState& s) {
        const QSignalBlocker block(box);
        // Equal text is not set again, because setText moves the cursor to the end and would
        // disturb typing in the middle of a value.
        if (box->text() != Q(s.Text)) box->setText(Q(s.Text));
        ApplyTextBoxCheck(box, {s.ForeColour, s.BackColour, false});
    };
    show(txtDiskSize_, model_[NewDiskModel::DiskSizeBox]);
    show(txtFillByte_, model_[NewDiskModel::FillByteBox]);
    lblDiskSize_->setText(Q(model_.DiskSizeLabel()));
    lblFillByte_->setText(Q(model_.FillByteLabel()));
    lblCount_->setText(Q(model_.CountLabel()));
    progress_->setValue(model_.Progress());
    cmdOK_->setEnabled(model_.CreateEnabled());
    cmdIMD_->setEnabled(model_.CreateEnabled());
}

void NewDiskDialog::Follow() {
    Refresh();
    if (model_.Closed() && isVisible()) QDialog::accept();
}

// QDialog::reject is not called: the model decides, and Follow closes the window only if the model
// then reports itself closed. Otherwise the dialog stays open.
void NewDiskDialog::reject() {
    // Escape and the close box: a cancel while an image is written, else a close.
    model_.CloseBox();
    Follow();
}

void NewDiskDialog::closeEvent(QCloseEvent* event) {
    reject();
    // If the model kept the window open, the close event must be refused, or Qt would hide the
    // window anyway.
    if (isVisible()) event->ignore();
}

// Load must come before the constructor, whose Refresh already reads the model. The dialog is
// destroyed only on return, after Unload, so the model's Refresh hook is still valid during that
// call.
void ShowNewDiskDialog(NewDiskModel& model, QWidget* parent) {
    const DialogPlacement stored = model.Load();
    NewDiskDialog dialog(model, parent);
    PlaceDialog(dialog, stored);
    dialog.exec();
    DialogPlacement place;
    place.WindowState = dialog.isMinimized() || dialog.isMaximized() ? 1 : 0;
    const QPoint corner = FrameCorner(dialog);
    place.Top = static_cast<double>(corner.y()) * kTwipsPerPixel;
    place.Left = static_cast<double>(corner.x()) * kTwipsPerPixel;
    model.Unload(place);
}

}  // namespace navo
