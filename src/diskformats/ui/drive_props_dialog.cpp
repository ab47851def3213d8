/*
 * Builds the drive properties window from a list of form rows and keeps it in step with the model.
 * Bind ties a control to the model through closures, Build lays the rows out, and a user action
 * runs in the model first and then reaches Follow, which redraws and closes the window once the
 * model is hidden. ShowDrivePropsDialog wraps one showing: load, optional import, modal run,
 * unload. Window positions are stored in twips, so they are converted to pixels on the way in and
 * back on the way out.
 */
#include "diskformats/ui/drive_props_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/util/ui/field_form.h"
#include "core/util/ui/text_box_colours.h"
#include "core/util/ui/window_place.h"

namespace navo {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The text colour goes into three palette roles because edits, labels and buttons each draw their
// text with a different one.
void Paint(QWidget* w, uint32_t fore, uint32_t back) {
    QPalette palette = w->palette();
    const QColor text = ColourFromBgr(fore);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) palette.setColor(role, text);
    // kColourWindowBackground is a marker here, not converted as a colour: it selects the
    // application's default palette, so a field that was painted before gets its normal background
    // back.
    const QColor base = back == kColourWindowBackground ? QPalette().color(QPalette::Base) : ColourFromBgr(back);
    palette.setColor(QPalette::Base, base);
    // A combo box may draw its closed field with the Button role, where a changed Base alone would
    // not show.
    if (qobject_cast<QComboBox*>(w) != nullptr)
        palette.setColor(QPalette::Button,
                         back == kColourWindowBackground ? QPalette().color(QPalette::Button) : base);
    w->setPalette(palette);
}

}  // namespace

DrivePropsDialog::DrivePropsDialog(DrivePropsModel& model, QWidget* parent)
    : QDialog(parent), model_(model), form_(*this) {
    setObjectName(QStringLiteral("DialogDriveProps"));
    setModal(true);
    form_.AfterAction = [this] { Follow(); };
    // Build has to come before Refresh, which uses the frames in widgets_ and the layout in
    // columns_ without a null test.
    Build();
    Refresh();
}

// The closures capture the control's id and the dialog, not the control's state, so every call
// reads what the model holds at that moment. They must not outlive the dialog. The width counts
// for text boxes only; other kinds ignore it.
FieldRow DrivePropsDialog::Bind(Ctl c, FieldPlace at, int width, const char* caption) {
    FieldRow row;
    row.Name = Q(Info(c).Name);
    row.At = at;
    if (caption != nullptr) row.Caption = QString::fromLatin1(caption);
    switch (Info(c).Kind) {
        case ControlKind::TextBox:
            row.Kind = FieldKind::LineEdit;
            row.Setup = FixedWidth(width);
            break;
        case ControlKind::SizeBox: row.Kind = FieldKind::EditCombo; break;
        case ControlKind::List: row.Kind = FieldKind::Combo; break;
        case ControlKind::CheckBox: row.Kind = FieldKind::CheckBox; break;
        default:
            row.Kind = FieldKind::Label;
            row.Setup = [](QWidget& w) { w.setMinimumWidth(60); };
            break;
    }
    for (std::string_view entry : DrivePropsModel::ListEntries(c)) row.Items << Q(entry);
    row.Text = [this, c] { return model_[c].Text; };
    row.Edit = [this, c](const std::string& t) { model_.UserText(c, t); };
    // Value and Set carry a check box's state for that kind and a list index for all the others,
    // and so end in different model calls.
    if (row.Kind == FieldKind::CheckBox) {
        row.Value = [this, c] { return model_[c].Value; };
        row.Set = [this, c](int v) { model_.UserCheck(c, v); };
    } else {
        row.Value = [this, c] { return model_[c].ListIndex; };
        row.Set = [this, c](int index) { model_.UserSelect(c, index); };
    }
    row.Look = [this, c](QWidget& w) {
        const ControlState& s = model_[c];
        Paint(&w, s.ForeColour, s.BackColour);
        w.setVisible(s.Visible);
    };
    return row;
}

// Works in a fixed order: the rows are collected against layouts that have no parent yet,
// form_.Add turns them into widgets, the widgets are looked up by name, and only then are the
// layouts nested in the dialog.
void DrivePropsDialog::Build() {
    // A button of the model's action; the form follows the model after it. std::invoke,
    // not (model_.*action)(): GCC 12 with -fsanitize=vptr reads the reference member from
    // the closure instead of from this in that form.
    auto button = [this](const char* name, const char* text, FieldPlace at, void (DrivePropsModel::*action)()) {
        return ButtonRow(QString::fromLatin1(name), QString::fromLatin1(text), at,
                         [this, action] { std::invoke(action, model_); });
    };
    // Replaces the row's Look, so such a button follows the visibility of its model control but
    // takes none of its colours.
    auto shownAs = [this](FieldRow row, Ctl c) {
        row.Look = [this, c](QWidget& w) { w.setVisible(model_[c].Visible); };
        return row;
    };
    // Push buttons in a QDialog are auto-default from the start, and a focused one would then take
    // the Enter key from OK.
    auto notDefault = [](QWidget& w) { static_cast<QPushButton&>(w).setAutoDefault(false); };

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    QAction* load = file->addAction(QStringLiteral("Load Format ..."));
    load->setObjectName(QStringLiteral("mnuLoad"));
    QAction* save = file->addAction(QStringLiteral("Save Format ..."));
    save->setObjectName(QStringLiteral("mnuSave"));
    // The menu actions are not rows of form_, so AfterAction does not run for them and they call
    // Follow themselves.
    connect(load, &QAction::triggered, this, [this] {
        model_.ClickLoadFromFile();
        Follow();
    });
    connect(save, &QAction::triggered, this, [this] {
        model_.ClickSaveToFile();
        Follow();
    });
    // Kept because Refresh shows or hides this entry by the model's mnuSave control.
    saveMenu_ = save;

    auto* top = new QHBoxLayout;      // the preset and the format's name
    auto* zones = new QGridLayout;    // the three zones side by side
    auto* disk = new QGridLayout;     // the whole disk
    auto* imd = new QGroupBox(QStringLiteral("IMD"));  // the IMD options of an IMD drive
    imd->setObjectName(Q(Info(Ctl::frameIMD).Name));
    auto* imdLayout = new QGridLayout(imd);
    auto* bootFrame = new QGroupBox(QStringLiteral("Boot Parameters"));  // drive A:'s boot values
    bootFrame->setObjectName(Q(Info(Ctl::frmBoot).Name));
    auto* boot = new QGridLayout(bootFrame);
    auto* buttons = new QGridLayout;

    std::vector<FieldRow> rows;
    rows.push_back(CaptionRow("Disk Format", {top}));
    rows.push_back(Bind(Ctl::comboDiskFormat, {top}));
    rows.push_back(Bind(Ctl::lblFormatName, {.In = top, .Stretch = 1}));

    const char* zoneNames[] = {"Data", "Track0", "System"};
    // Column 0 holds the row captions and each zone takes two columns: Data starts at 1, Track0 at
    // 3, System at 5.
    for (int z = 0; z < 3; ++z) rows.push_back(CaptionRow(zoneNames[z], {zones, 0, 1 + 2 * z, 1, 2, Qt::AlignCenter}));
    const char* zoneRows[] = {"SPT Track", "Number of Tracks", "Sector Size", "Phys Sec Size",
                              "Pre/Post Track", "Pre/Post Sector", "Clock Kind", "Density"};
    // Grid row 0 is taken by the zone headings, so caption r stands in row r + 1: "Pre/Post Track"
    // is entry 4 and lands in row 5. The row numbers in the zone loop below must match this order.
    for (int r = 0; r < 8; ++r) rows.push_back(CaptionRow(zoneRows[r], {zones, r + 1, 0}));
    // Each zone's column pair: the controls of the Data, Track0 and System zones.
    const struct {
        // All members have the same type, so two controls swapped in an initialiser still compile
        // and merely show up in each other's place.
        Ctl Spt, Tracks, LogSize, PhySize, TrackPre, TrackPost, SectorPre, SectorPost, Kind, Density;
    } kZones[] = {
        {Ctl::txtSectorsPerTrack, Ctl::lblDataTracks, Ctl::lstLogSecSize, Ctl::comboPhySecSize,
         Ctl::txtTrackPreAmble, Ctl::txtTrackPostAmble, Ctl::txtSectorPreAmble, Ctl::txtSectorPostAmble,
         Ctl::comboDiskKind, Ctl::comboDData},
        {Ctl::txtSectorsPerTrack0, Ctl::txtNumberOfTrack0, Ctl::lstLogSecSizeT0, Ctl::comboPhySecSizeT0,
         Ctl::txtTrackPreAmbleT0, Ctl::txtTrackPostAmbleT0, Ctl::txtSectorPreAmbleT0, Ctl::txtSectorPostAmbleT0,
         Ctl::comboDiskKindT0, Ctl::comboDT0},
        {Ctl::txtSectorsPerSystemTrack, Ctl::txtNumberOfSystemTrack, Ctl::lstLogSecSizeSYS, Ctl::comboPhySecSizeSYS,
         Ctl::txtTrackPreAmbleSYS, Ctl::txtTrackPostAmbleSYS, Ctl::txtSectorPreAmbleSYS,
         Ctl::txtSectorPostAmbleSYS, Ctl::comboDiskKindSYS, Ctl::comboDSYS},
    };
    for (int z = 0; z < 3; ++z) {
        const auto& zone = kZones[z];
        // The same column rule as for the headings. For Track0, z is 1 and col is 3, so the
        // preambles stand in column 3 and the postambles in column 4, while the other fields span
        // both.
        const int col = 1 + 2 * z;
        rows.push_back(Bind(zone.Spt, {zones, 1, col, 1, 2}, 72));
        rows.push_back(Bind(zone.Tracks, {zones, 2, col, 1, 2}, 72));
        rows.push_back(Bind(zone.LogSize, {zones, 3, col, 1, 2}));
        rows.push_back(Bind(zone.PhySize, {zones, 4, col, 1, 2}));
        rows.push_back(Bind(zone.TrackPre, {zones, 5, col}, 48));
        rows.push_back(Bind(zone.TrackPost, {zones, 5, col + 1}, 48));
        rows.push_back(Bind(zone.SectorPre, {zones, 6, col}, 48));
        rows.push_back(Bind(zone.SectorPost, {zones, 6, col + 1}, 48));
        rows.push_back(Bind(zone.Kind, {zones, 7, col, 1, 2}));
        rows.push_back(Bind(zone.Density, {zones, 8, col, 1, 2}));
    }

    rows.push_back(CaptionRow("Cylinders Per Disk", {disk, 0, 0}));
    rows.push_back(Bind(Ctl::txtCylinders, {disk, 0, 1}));
    rows.push_back(CaptionRow("Heads", {disk, 0, 2}));
    rows.push_back(Bind(Ctl::txtHeads, {disk, 0, 3}, 48));
    rows.push_back(CaptionRow("Tracks", {disk, 0, 4}));
    rows.push_back(Bind(Ctl::lblTracks, {disk, 0, 5}));
    rows.push_back(CaptionRow("Pre/Post Disk", {disk, 1, 0}));
    rows.push_back(Bind(Ctl::txtDiskPreAmble, {disk, 1, 1}));
    rows.push_back(Bind(Ctl::txtDiskPostAmble, {disk, 1, 3}, 48));
    rows.push_back(Bind(Ctl::comboHomoHetero, {disk, 2, 0, 1, 2}));
    rows.push_back(Bind(Ctl::comboOrder, {disk, 2, 2, 1, 4}));
    rows.push_back(Bind(Ctl::chkUsePrePost, {disk, 3, 0}, 0, "Use Pre/Post"));
    rows.push_back(Bind(Ctl::chkOverRideBios, {disk, 3, 1, 1, 2}, 0, "OverRide BIOS"));
    rows.push_back(Bind(Ctl::chkDSIDMflag, {disk, 3, 3, 1, 2}, 0, "IDM DS Flag"));
    rows.push_back(Bind(Ctl::chk16bit, {disk, 3, 5}, 0, "16bit params"));
    rows.push_back(CaptionRow("Disk Size", {disk, 4, 0}));
    rows.push_back(Bind(Ctl::lblDiskSize, {disk, 4, 1, 1, 2}));
    FieldRow note = Bind(Ctl::lblNewImage, {disk, 5, 0, 1, 6});
    // This replaces the Setup that Bind gave the label, so the minimum width has to be set again
    // here. Word wrap lets a long note grow downwards instead of widening the window.
    note.Setup = [](QWidget& w) {
        w.setMinimumWidth(60);
        static_cast<QLabel&>(w).setWordWrap(true);
    };
    rows.push_back(std::move(note));

    rows.push_back(Bind(Ctl::ChkIMDuseHeadMap, {imdLayout, 0, 0}, 0, "Use Head Map"));
    rows.push_back(Bind(Ctl::chkIMDuseCylinderMap, {imdLayout, 0, 1}, 0, "Use Cylinder Map"));
    rows.push_back(Bind(Ctl::chkIMDuseSectorMap, {imdLayout, 0, 2}, 0, "Use Sector Map"));
    rows.push_back(Bind(Ctl::chkIMDZeroBaseAdjust, {imdLayout, 1, 0}, 0, "Zero Base Adjust"));
    rows.push_back(Bind(Ctl::chkIMDErrorOnMissingData, {imdLayout, 1, 1}, 0, "Error on Missing Data"));
    rows.push_back(shownAs(button("cmdIMD", "IMD", {imdLayout, 1, 2}, &DrivePropsModel::ClickIMD), Ctl::cmdIMD));

    const std::pair<const char*, Ctl> bootRows[] = {{"Sector", Ctl::txtBootSector},
                                                    {"Length", Ctl::txtBootLength},
                                                    {"Load Address", Ctl::txtBootLoadAddress},
                                                    {"Execute Address", Ctl::txtBootExecAddress},
                                                    {"Bank", Ctl::txtBootBank},
                                                    {"Boot Track", Ctl::txtBootTrack},
                                                    {"Disk", Ctl::txtBootDisk}};
    int row = 0;
    for (const auto& [text, box] : bootRows) {
        rows.push_back(CaptionRow(text, {boot, row, 0}));
        rows.push_back(Bind(box, {boot, row, 1}));
        ++row;
    }
    // These two labels belong to "Sector" and "Length", so their rows 0 and 1 depend on the order
    // of bootRows.
    rows.push_back(Bind(Ctl::lblBootSector, {boot, 0, 2}));
    rows.push_back(Bind(Ctl::lblBootLength, {boot, 1, 2}));
    rows.push_back(CaptionRow("Hex Only", {boot, row, 0, 1, 3}));
    // After the seven entries row is 7: the "Hex Only" line stands there, and the empty row 8
    // takes the spare height so that the fields stay together at the top.
    boot->setRowStretch(row + 1, 1);

    const struct {
        const char* Name;
        const char* Text;
        int Row, Column;
        void (DrivePropsModel::*Action)();
    } kButtons[] = {
        {"cmdOK", "OK", 0, 0, &DrivePropsModel::ClickOK},
        {"cmdCancel", "Cancel", 1, 0, &DrivePropsModel::ClickCancel},
        {"cmdSaveDefault", "Save", 0, 1, &DrivePropsModel::ClickSave},
        {"cmdLoadDefault", "Load Default", 1, 1, &DrivePropsModel::ClickLoadDefault},
        {"cmdSaveToFile", "Save Format to File", 0, 2, &DrivePropsModel::ClickSaveToFile},
        {"cmdLoadFromFile", "Load Format from File", 1, 2, &DrivePropsModel::ClickLoadFromFile},
    };
    for (const auto& b : kButtons) {
        FieldRow r = button(b.Name, b.Text, {buttons, b.Row, b.Column}, b.Action);
        r.Setup = notDefault;
        // Save is the one button of this table whose visibility comes from the model; it is
        // recognised by its action, not by its name.
        rows.push_back(b.Action == &DrivePropsModel::ClickSave ? shownAs(std::move(r), Ctl::cmdSaveDefault)
                                                               : std::move(r));
    }
    form_.Add(std::move(rows));

    // The lookup goes by object name, so it works only after form_.Add and needs the names that
    // Bind took from the same control table.
    for (std::size_t i = 0; i < kDrivePropsControlCount; ++i)
        widgets_[i] = form_.Widget(Q(kDrivePropsControls[i].Name));
    // The two group boxes are made here and not by the form. Their slots are filled after the
    // loop, which would otherwise overwrite them.
    widgets_[Index(Ctl::frameIMD)] = imd;
    widgets_[Index(Ctl::frmBoot)] = bootFrame;
    okButton_ = static_cast<QPushButton*>(form_.Widget(QStringLiteral("cmdOK")));
    // Set after notDefault has run on this button too: Enter in a field then means OK.
    okButton_->setDefault(true);

    auto* zoneFrame = new QGroupBox;
    zoneFrame->setLayout(zones);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(zoneFrame);
    left->addLayout(disk);
    left->addWidget(imd);
    left->addLayout(buttons);
    auto* all = new QHBoxLayout(this);
    all->setMenuBar(menuBar);
    all->addLayout(left);
    all->addWidget(bootFrame);
    // The window always takes its layout's size hint, so it shrinks and grows as the frames are
    // hidden and shown, and the user cannot resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);
    columns_ = all;
    // Refresh overwrites the right margin, so the original value is remembered for when the boot
    // frame is shown again.
    rightMargin_ = all->contentsMargins().right();
}

// Redraws first and closes afterwards. The visibility test keeps accept() from running on a dialog
// that is not on screen. Closing uses accept() whichever action hid the model, so the dialog's own
// result code says nothing about OK or Cancel.
void DrivePropsDialog::Follow() {
    Refresh();
    if (model_.Hidden() && isVisible()) QDialog::accept();
}

void DrivePropsDialog::Refresh() {
    setWindowTitle(Q(model_.Caption()));
    form_.Refresh();
    // The frames are not form rows, so form_.Refresh leaves them alone and their visibility is set
    // here.
    for (Ctl frame : {Ctl::frameIMD, Ctl::frmBoot}) widgets_[Index(frame)]->setVisible(model_[frame].Visible);
    if (saveMenu_ != nullptr) saveMenu_->setVisible(model_[Ctl::mnuSave].Visible);
    // Without the boot frame the window ends where the frame begins (the frame is cut off).
    QMargins margins = columns_->contentsMargins();
    // A layout may report a negative spacing when the style has no single value; a spacing of -1
    // gives a margin of 0.
    margins.setRight(model_.BootFrameShown() ? rightMargin_ : std::max(columns_->spacing(), 0));
    columns_->setContentsMargins(margins);
}

// Unlike Follow, this closes the window without asking the model whether it is hidden.
void DrivePropsDialog::reject() {
    // Escape and the close box are "Cancel".
    model_.CloseBox();
    QDialog::reject();
}

void DrivePropsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (okButton_ != nullptr) okButton_->setFocus();
}

void DrivePropsDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes both on gaining and on losing activation; isActiveWindow() picks the gain.
    // The null test covers events that arrive before Build has made the button.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && okButton_ != nullptr) okButton_->setFocus();
}

void PlaceDialog(QWidget& dialog, const DialogPlacement& stored) {
    // A place counts only when both coordinates are stored. The quotient is cut to whole pixels,
    // not rounded.
    if (stored.Top && stored.Left)
        PlaceAtStored(dialog,
                      QPoint(static_cast<int>(*stored.Left / kTwipsPerPixel), static_cast<int>(*stored.Top / kTwipsPerPixel)),
                      PlaceCorner::Frame);
    // The stored window state as well: 1 minimised, 2 maximised.
    const int state = stored.WindowState.value_or(0);
    // A missing state counts as 0 and, like any other value, leaves the window state untouched.
    if (state == 1) dialog.setWindowState(Qt::WindowMinimized);
    if (state == 2) dialog.setWindowState(Qt::WindowMaximized);
}

// The order matters: Load fills the model that the dialog reads while it is constructed, and
// afterLoad must follow Load so that its changes are not loaded over. The dialog object still
// exists when its state and corner are read, and Unload comes last with both.
int ShowDrivePropsDialog(DrivePropsModel& model, QWidget* parent,
                         const std::function<void(DrivePropsModel&)>& afterLoad) {
    const DialogPlacement stored = model.Load();
    if (afterLoad) afterLoad(model);
    DrivePropsDialog dialog(model, parent);
    PlaceDialog(dialog, stored);
    dialog.exec();
    DialogPlacement place;
    // The same codes that PlaceDialog reads back: 2 maximised, 1 minimised, 0 normal.
    place.WindowState = dialog.isMaximized() ? 2 : dialog.isMinimized() ? 1 : 0;
    const QPoint corner = FrameCorner(dialog);
    place.Top = static_cast<double>(corner.y()) * kTwipsPerPixel;
    place.Left = static_cast<double>(corner.x()) * kTwipsPerPixel;
    model.Unload(place);
    // The outcome is taken from the model because exec() returns accepted for every close that
    // went through Follow.
    return model.DriveDialogResult;
}

}  // namespace navo
