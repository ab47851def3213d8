#include "diskformats/ui/drive_props_dialog.h"

#include <QCheckBox>
#include <QComboBox>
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

#include "core/util/ui/text_box_colours.h"
#include "core/util/ui/window_place.h"

namespace navo {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

QLabel* Caption(const char* text) { return new QLabel(QString::fromLatin1(text)); }

void Paint(QWidget* w, uint32_t fore, uint32_t back) {
    QPalette palette = w->palette();
    const QColor text = ColourFromBgr(fore);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) palette.setColor(role, text);
    const QColor base = back == kColourWindowBackground ? QPalette().color(QPalette::Base) : ColourFromBgr(back);
    palette.setColor(QPalette::Base, base);
    if (qobject_cast<QComboBox*>(w) != nullptr)
        palette.setColor(QPalette::Button,
                         back == kColourWindowBackground ? QPalette().color(QPalette::Button) : base);
    w->setPalette(palette);
}

}  // namespace

DrivePropsDialog::DrivePropsDialog(DrivePropsModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("DialogDriveProps"));
    setModal(true);
    Build();
    for (std::size_t i = 0; i < kDrivePropsControlCount; ++i)
        if (widgets_[i] != nullptr) Connect(static_cast<Ctl>(i));
    Refresh();
}

void DrivePropsDialog::Build() {
    auto make = [this](Ctl c, QWidget* w) {
        w->setObjectName(Q(Info(c).Name));
        widgets_[Index(c)] = w;
        return w;
    };
    auto text = [&](Ctl c, int width = 64) {
        auto* box = new QLineEdit;
        box->setFixedWidth(width);
        return static_cast<QLineEdit*>(make(c, box));
    };
    auto list = [&](Ctl c) {
        auto* combo = new QComboBox;
        combo->setEditable(Info(c).Kind == ControlKind::SizeBox);
        combo->setInsertPolicy(QComboBox::NoInsert);  // a typed size is a text, not a new entry
        for (std::string_view entry : DrivePropsModel::ListEntries(c)) combo->addItem(Q(entry));
        return static_cast<QComboBox*>(make(c, combo));
    };
    auto check = [&](Ctl c, const char* caption) { return make(c, new QCheckBox(QString::fromLatin1(caption))); };
    auto label = [&](Ctl c) {
        auto* l = new QLabel;
        l->setMinimumWidth(60);
        return static_cast<QLabel*>(make(c, l));
    };

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    QAction* load = file->addAction(QStringLiteral("Load Format ..."));
    load->setObjectName(QStringLiteral("mnuLoad"));
    QAction* save = file->addAction(QStringLiteral("Save Format ..."));
    save->setObjectName(QStringLiteral("mnuSave"));
    connect(load, &QAction::triggered, this, [this] {
        model_.ClickLoadFromFile();
        Follow();
    });
    connect(save, &QAction::triggered, this, [this] {
        model_.ClickSaveToFile();
        Follow();
    });
    saveMenu_ = save;

    // The preset and the format's name.
    auto* top = new QHBoxLayout;
    top->addWidget(Caption("Disk Format"));
    top->addWidget(list(Ctl::comboDiskFormat));
    top->addWidget(label(Ctl::lblFormatName), 1);

    // The three zones side by side.
    auto* zones = new QGridLayout;
    zones->addWidget(Caption("Data"), 0, 1, 1, 2, Qt::AlignCenter);
    zones->addWidget(Caption("Track0"), 0, 3, 1, 2, Qt::AlignCenter);
    zones->addWidget(Caption("System"), 0, 5, 1, 2, Qt::AlignCenter);
    const char* rows[] = {"SPT Track", "Number of Tracks", "Sector Size", "Phys Sec Size",
                          "Pre/Post Track", "Pre/Post Sector", "Clock Kind", "Density"};
    for (int r = 0; r < 8; ++r) zones->addWidget(Caption(rows[r]), r + 1, 0);
    const Ctl spt[] = {Ctl::txtSectorsPerTrack, Ctl::txtSectorsPerTrack0, Ctl::txtSectorsPerSystemTrack};
    const Ctl tracks[] = {Ctl::lblDataTracks, Ctl::txtNumberOfTrack0, Ctl::txtNumberOfSystemTrack};
    const Ctl logSize[] = {Ctl::lstLogSecSize, Ctl::lstLogSecSizeT0, Ctl::lstLogSecSizeSYS};
    const Ctl phySize[] = {Ctl::comboPhySecSize, Ctl::comboPhySecSizeT0, Ctl::comboPhySecSizeSYS};
    const Ctl trackPre[] = {Ctl::txtTrackPreAmble, Ctl::txtTrackPreAmbleT0, Ctl::txtTrackPreAmbleSYS};
    const Ctl trackPost[] = {Ctl::txtTrackPostAmble, Ctl::txtTrackPostAmbleT0, Ctl::txtTrackPostAmbleSYS};
    const Ctl sectorPre[] = {Ctl::txtSectorPreAmble, Ctl::txtSectorPreAmbleT0, Ctl::txtSectorPreAmbleSYS};
    const Ctl sectorPost[] = {Ctl::txtSectorPostAmble, Ctl::txtSectorPostAmbleT0, Ctl::txtSectorPostAmbleSYS};
    const Ctl kind[] = {Ctl::comboDiskKind, Ctl::comboDiskKindT0, Ctl::comboDiskKindSYS};
    const Ctl density[] = {Ctl::comboDData, Ctl::comboDT0, Ctl::comboDSYS};
    for (int z = 0; z < 3; ++z) {
        const int col = 1 + 2 * z;
        zones->addWidget(text(spt[z], 72), 1, col, 1, 2);
        if (z == 0) zones->addWidget(label(tracks[z]), 2, col, 1, 2);
        else zones->addWidget(text(tracks[z], 72), 2, col, 1, 2);
        zones->addWidget(list(logSize[z]), 3, col, 1, 2);
        zones->addWidget(list(phySize[z]), 4, col, 1, 2);
        zones->addWidget(text(trackPre[z], 48), 5, col);
        zones->addWidget(text(trackPost[z], 48), 5, col + 1);
        zones->addWidget(text(sectorPre[z], 48), 6, col);
        zones->addWidget(text(sectorPost[z], 48), 6, col + 1);
        zones->addWidget(list(kind[z]), 7, col, 1, 2);
        zones->addWidget(list(density[z]), 8, col, 1, 2);
    }
    auto* zoneFrame = new QGroupBox;
    zoneFrame->setLayout(zones);

    // The whole disk.
    auto* disk = new QGridLayout;
    disk->addWidget(Caption("Cylinders Per Disk"), 0, 0);
    disk->addWidget(text(Ctl::txtCylinders), 0, 1);
    disk->addWidget(Caption("Heads"), 0, 2);
    disk->addWidget(text(Ctl::txtHeads, 48), 0, 3);
    disk->addWidget(Caption("Tracks"), 0, 4);
    disk->addWidget(label(Ctl::lblTracks), 0, 5);
    disk->addWidget(Caption("Pre/Post Disk"), 1, 0);
    disk->addWidget(text(Ctl::txtDiskPreAmble), 1, 1);
    disk->addWidget(text(Ctl::txtDiskPostAmble, 48), 1, 3);
    disk->addWidget(list(Ctl::comboHomoHetero), 2, 0, 1, 2);
    disk->addWidget(list(Ctl::comboOrder), 2, 2, 1, 4);
    disk->addWidget(check(Ctl::chkUsePrePost, "Use Pre/Post"), 3, 0);
    disk->addWidget(check(Ctl::chkOverRideBios, "OverRide BIOS"), 3, 1, 1, 2);
    disk->addWidget(check(Ctl::chkDSIDMflag, "IDM DS Flag"), 3, 3, 1, 2);
    disk->addWidget(check(Ctl::chk16bit, "16bit params"), 3, 5);
    disk->addWidget(Caption("Disk Size"), 4, 0);
    disk->addWidget(label(Ctl::lblDiskSize), 4, 1, 1, 2);
    auto* note = label(Ctl::lblNewImage);
    note->setWordWrap(true);
    disk->addWidget(note, 5, 0, 1, 6);

    // The IMD options of an IMD drive.
    auto* imd = new QGroupBox(QStringLiteral("IMD"));
    make(Ctl::frameIMD, imd);
    auto* imdLayout = new QGridLayout(imd);
    imdLayout->addWidget(check(Ctl::ChkIMDuseHeadMap, "Use Head Map"), 0, 0);
    imdLayout->addWidget(check(Ctl::chkIMDuseCylinderMap, "Use Cylinder Map"), 0, 1);
    imdLayout->addWidget(check(Ctl::chkIMDuseSectorMap, "Use Sector Map"), 0, 2);
    imdLayout->addWidget(check(Ctl::chkIMDZeroBaseAdjust, "Zero Base Adjust"), 1, 0);
    imdLayout->addWidget(check(Ctl::chkIMDErrorOnMissingData, "Error on Missing Data"), 1, 1);
    auto* imdButton = new QPushButton(QStringLiteral("IMD"));
    make(Ctl::cmdIMD, imdButton);
    imdLayout->addWidget(imdButton, 1, 2);
    connect(imdButton, &QPushButton::clicked, this, [this] {
        model_.ClickIMD();
        Follow();
    });

    // Drive A:'s boot values.
    auto* bootFrame = new QGroupBox(QStringLiteral("Boot Parameters"));
    make(Ctl::frmBoot, bootFrame);
    auto* boot = new QGridLayout(bootFrame);
    const std::pair<const char*, Ctl> bootRows[] = {{"Sector", Ctl::txtBootSector},
                                                    {"Length", Ctl::txtBootLength},
                                                    {"Load Address", Ctl::txtBootLoadAddress},
                                                    {"Execute Address", Ctl::txtBootExecAddress},
                                                    {"Bank", Ctl::txtBootBank},
                                                    {"Boot Track", Ctl::txtBootTrack},
                                                    {"Disk", Ctl::txtBootDisk}};
    int row = 0;
    for (const auto& [caption, box] : bootRows) {
        boot->addWidget(Caption(caption), row, 0);
        boot->addWidget(text(box), row, 1);
        ++row;
    }
    boot->addWidget(label(Ctl::lblBootSector), 0, 2);
    boot->addWidget(label(Ctl::lblBootLength), 1, 2);
    boot->addWidget(Caption("Hex Only"), row, 0, 1, 3);
    boot->setRowStretch(row + 1, 1);

    // The buttons.
    auto* buttons = new QGridLayout;
    auto button = [&](const char* name, const char* caption, int r, int c, void (DrivePropsModel::*action)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b, r, c);
        connect(b, &QPushButton::clicked, this, [this, action] {
            (model_.*action)();
            Follow();
        });
        return b;
    };
    auto* ok = button("cmdOK", "OK", 0, 0, &DrivePropsModel::ClickOK);
    ok->setDefault(true);
    okButton_ = ok;
    button("cmdCancel", "Cancel", 1, 0, &DrivePropsModel::ClickCancel);
    make(Ctl::cmdSaveDefault, button("cmdSaveDefault", "Save", 0, 1, &DrivePropsModel::ClickSave));
    button("cmdLoadDefault", "Load Default", 1, 1, &DrivePropsModel::ClickLoadDefault);
    button("cmdSaveToFile", "Save Format to File", 0, 2, &DrivePropsModel::ClickSaveToFile);
    button("cmdLoadFromFile", "Load Format from File", 1, 2, &DrivePropsModel::ClickLoadFromFile);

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
    all->setSizeConstraint(QLayout::SetFixedSize);
    columns_ = all;
    rightMargin_ = all->contentsMargins().right();
}

void DrivePropsDialog::Connect(Ctl c) {
    QWidget* w = widgets_[Index(c)];
    switch (Info(c).Kind) {
        case ControlKind::TextBox:
            connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this, [this, c](const QString& t) {
                model_.UserText(c, t.toStdString());
                Follow();
            });
            break;
        case ControlKind::SizeBox:
            connect(static_cast<QComboBox*>(w)->lineEdit(), &QLineEdit::textEdited, this,
                    [this, c](const QString& t) {
                        model_.UserText(c, t.toStdString());
                        Follow();
                    });
            [[fallthrough]];
        case ControlKind::List:
            // Activated: a pick by the user, the same entry again included.
            connect(static_cast<QComboBox*>(w), &QComboBox::activated, this, [this, c](int index) {
                model_.UserSelect(c, index);
                Follow();
            });
            break;
        case ControlKind::CheckBox:
            connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, this, [this, c](bool checked) {
                model_.UserCheck(c, checked ? 1 : 0);
                Follow();
            });
            break;
        default: break;
    }
}

void DrivePropsDialog::Follow() {
    Refresh();
    if (model_.Hidden() && isVisible()) QDialog::accept();
}

void DrivePropsDialog::Refresh() {
    setWindowTitle(Q(model_.Caption()));
    for (std::size_t i = 0; i < kDrivePropsControlCount; ++i) {
        QWidget* w = widgets_[i];
        if (w == nullptr) continue;
        const Ctl c = static_cast<Ctl>(i);
        const ControlState& s = model_[c];
        const QSignalBlocker block(w);
        switch (Info(c).Kind) {
            case ControlKind::TextBox: {
                auto* box = static_cast<QLineEdit*>(w);
                if (box->text() != Q(s.Text)) box->setText(Q(s.Text));
                break;
            }
            case ControlKind::SizeBox: {
                auto* combo = static_cast<QComboBox*>(w);
                if (combo->currentText() != Q(s.Text)) combo->setEditText(Q(s.Text));
                break;
            }
            case ControlKind::List: static_cast<QComboBox*>(w)->setCurrentIndex(s.ListIndex); break;
            case ControlKind::CheckBox: {
                auto* box = static_cast<QCheckBox*>(w);
                box->setTristate(s.Value == 2);
                box->setCheckState(s.Value == 1 ? Qt::Checked : s.Value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
                break;
            }
            case ControlKind::Label: static_cast<QLabel*>(w)->setText(Q(s.Text)); break;
            default: break;
        }
        if (Info(c).Kind != ControlKind::Other) Paint(w, s.ForeColour, s.BackColour);
        w->setVisible(s.Visible);
    }
    if (saveMenu_ != nullptr) saveMenu_->setVisible(model_[Ctl::mnuSave].Visible);
    // Without the boot frame the window ends where the frame begins (the frame is cut off).
    QMargins margins = columns_->contentsMargins();
    margins.setRight(model_.BootFrameShown() ? rightMargin_ : std::max(columns_->spacing(), 0));
    columns_->setContentsMargins(margins);
}

void DrivePropsDialog::reject() {
    // Escape and the close box are "Cancel".
    model_.CloseBox();
    QDialog::reject();
}

void DrivePropsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (okButton_ != nullptr) okButton_->setFocus();
}

void PlaceDialog(QWidget& dialog, const DialogPlacement& stored) {
    std::optional<QPoint> at;
    if (stored.Top && stored.Left)
        at = QPoint(static_cast<int>(*stored.Left / kTwipsPerPixel), static_cast<int>(*stored.Top / kTwipsPerPixel));
    PlaceTopLevelWindow(dialog, at, PlaceCorner::Frame);
    // The stored window state as well: 1 minimised, 2 maximised.
    const int state = stored.WindowState.value_or(0);
    if (state == 1) dialog.setWindowState(Qt::WindowMinimized);
    if (state == 2) dialog.setWindowState(Qt::WindowMaximized);
}

int ShowDrivePropsDialog(DrivePropsModel& model, QWidget* parent,
                         const std::function<void(DrivePropsModel&)>& afterLoad) {
    const DialogPlacement stored = model.Load();
    if (afterLoad) afterLoad(model);
    DrivePropsDialog dialog(model, parent);
    PlaceDialog(dialog, stored);
    dialog.exec();
    DialogPlacement place;
    place.WindowState = dialog.isMaximized() ? 2 : dialog.isMinimized() ? 1 : 0;
    place.Top = static_cast<double>(dialog.y()) * kTwipsPerPixel;
    place.Left = static_cast<double>(dialog.x()) * kTwipsPerPixel;
    model.Unload(place);
    return model.DriveDialogResult;
}

}  // namespace navo
