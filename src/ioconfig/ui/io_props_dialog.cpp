/*
 * Shows a device's port settings as four frames of bit and state buttons, with the mask and value
 * that follow from them, and edits them through IOPropsModel. User input goes to the model, and
 * Redraw copies the result back into the widgets; it relies on signals that only user actions
 * raise, so redrawing does not feed input back. QtDevicePropsDialog wraps one showing of the
 * dialog and passes the values back to the caller only if it was accepted.
 */
#include "ioconfig/ui/io_props_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/util/number_format.h"

namespace navo {

namespace {

// Both tables are indexed by group number, so their entries must stay in the same order as the
// model's group constants, which Redraw uses to hide two of the frames.
constexpr std::array<const char*, kPropsGroupCount> kFrameCaptions = {"RxFull", "TxEmpty", "RxFull  IntE",
                                                                     "TxEmpty IntE"};
constexpr std::array<const char*, kPropsGroupCount> kFrameNames = {"frmInputReady", "frmOutputReady", "frmRxEI",
                                                                   "frmTxEI"};

// Unlike the interrupt boxes there is no separate colour for a not-applicable state: anything but
// Valid is red.
QColor StateColour(FieldState s) {
    return s == FieldState::Valid ? QColor(Qt::black) : QColor(Qt::red);
}

}  // namespace

// Builds and connects the widgets without showing any values; ShowIOProps fills the model and
// draws it.
IOPropsDialog::IOPropsDialog(Platform& host, ChooseFile chooseFile, QWidget* parent)
    : QDialog(parent), host_(host), chooseFile_(std::move(chooseFile)) {
    setWindowTitle(QStringLiteral("I/O Properties"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(QStringLiteral("Load ..."), this, &IOPropsDialog::PressLoadFromFile)->setObjectName(QStringLiteral("mnuLoad"));
    file->addSeparator();
    file->addAction(QStringLiteral("Save ..."), this, &IOPropsDialog::PressSaveToFile)->setObjectName(QStringLiteral("mnuSave"));
    top->setMenuBar(bar);

    lblIOtypeName_ = new QLabel;
    lblIOtypeName_->setObjectName(QStringLiteral("lblIOtypeName"));
    cmboIOtype_ = new QComboBox;
    cmboIOtype_->setObjectName(QStringLiteral("cmboIOtype"));
    // Items are added in table order, because the list index is what ChooseListEntry receives. The
    // length is passed along since a string_view need not end in a null character.
    for (std::string_view name : kIOtypeNames) cmboIOtype_->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    auto* head = new QHBoxLayout;
    head->addWidget(lblIOtypeName_, 1);
    head->addWidget(cmboIOtype_);
    top->addLayout(head);
    // activated is raised by the user's choice only, even when the same entry is picked again.
    connect(cmboIOtype_, &QComboBox::activated, this, [this](int index) {
        model_.ChooseListEntry(index);
        Redraw();
    });

    auto* groups = new QGridLayout;
    for (int g = 0; g < kPropsGroupCount; ++g) {
        auto* frame = new QGroupBox(QString::fromLatin1(kFrameCaptions[g]));
        frame->setObjectName(QString::fromLatin1(kFrameNames[g]));
        frames_[g] = frame;
        auto* grid = new QGridLayout(frame);
        auto* bitBox = new QGroupBox(QStringLiteral("Bit"));
        auto* bitLayout = new QHBoxLayout(bitBox);
        auto* bitGroup = new QButtonGroup(frame);
        // Enable groups get a ninth button for N/A. In the other groups bits_[g][8] stays null,
        // which is why Redraw tests the pointer.
        const int bitCount = IsEnableGroup(g) ? 9 : 8;
        for (int b = 0; b < bitCount; ++b) {
            auto* option = new QRadioButton(b == kBitNA ? QStringLiteral("N/A") : QString::number(b));
            option->setObjectName(QStringLiteral("bit%1_%2").arg(g).arg(b));
            // The bit number is the button's id, so idClicked delivers it ready for ChooseBit. The
            // group also makes the buttons exclusive within this frame.
            bitGroup->addButton(option, b);
            bitLayout->addWidget(option);
            bits_[g][b] = option;
        }
        connect(bitGroup, &QButtonGroup::idClicked, this, [this, g](int b) {
            model_.ChooseBit(g, b);
            Redraw();
        });
        auto* stateBox = new QGroupBox(QStringLiteral("State"));
        auto* stateLayout = new QHBoxLayout(stateBox);
        auto* stateGroup = new QButtonGroup(frame);
        // One is placed left of Zero, while the id and the array index remain the state itself.
        for (int s : {1, 0}) {
            auto* option = new QRadioButton(s == 1 ? QStringLiteral("One") : QStringLiteral("Zero"));
            option->setObjectName(QStringLiteral("state%1_%2").arg(g).arg(s));
            stateGroup->addButton(option, s);
            stateLayout->addWidget(option);
            states_[g][s] = option;
        }
        connect(stateGroup, &QButtonGroup::idClicked, this, [this, g](int s) {
            model_.ChooseState(g, s);
            Redraw();
        });
        grid->addWidget(bitBox, 0, 0, 1, 4);
        grid->addWidget(stateBox, 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("Mask")), 1, 1);
        maskLabels_[g] = new QLabel;
        grid->addWidget(maskLabels_[g], 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Value")), 2, 1);
        valueLabels_[g] = new QLabel;
        grid->addWidget(valueLabels_[g], 2, 2);
        // Two frames to a row: group 1 goes to row 0, column 1 and group 2 to row 1, column 0. The
        // enable groups can thus be hidden without moving the others to new cells.
        groups->addWidget(frame, g / 2, g % 2);
    }
    txtStatusValue_ = new QLineEdit;
    txtStatusValue_->setObjectName(QStringLiteral("txtStatusValue"));
    txtStatusValue_->setMaximumWidth(60);
    // The cast holds because each frame was given a QGridLayout in the loop above. The status
    // label and box take cells 0 and 3 of row 2, which the value labels leave free.
    static_cast<QGridLayout*>(frames_[GroupInputReady]->layout())->addWidget(new QLabel(QStringLiteral("Status")), 2, 0);
    static_cast<QGridLayout*>(frames_[GroupInputReady]->layout())->addWidget(txtStatusValue_, 2, 3);
    // textEdited reports typing but not setText, so Redraw may write the box without coming back
    // here.
    connect(txtStatusValue_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.EditStatusText(text.toStdString());
        Redraw();
    });
    top->addLayout(groups);

    auto* invert = new QGroupBox(QStringLiteral("Data Invert"));
    auto* invertLayout = new QHBoxLayout(invert);
    chkInInvert_ = new QCheckBox(QStringLiteral("Input"));
    chkInInvert_->setObjectName(QStringLiteral("chkInInvert"));
    chkOutInvert_ = new QCheckBox(QStringLiteral("Output"));
    chkOutInvert_->setObjectName(QStringLiteral("chkOutInvert"));
    invertLayout->addWidget(chkInInvert_);
    invertLayout->addWidget(chkOutInvert_);
    // clicked, unlike toggled, is not raised by setChecked, so drawing the boxes does not write to
    // the model.
    connect(chkInInvert_, &QCheckBox::clicked, this, [this](bool on) { model_.SetInInvert(on); });
    connect(chkOutInvert_, &QCheckBox::clicked, this, [this](bool on) { model_.SetOutInvert(on); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(invert);
    // A null Action marks Cancel, which needs two steps and is connected separately below.
    const struct { const char* Caption; const char* Name; void (IOPropsDialog::*Action)(); } kButtons[] = {
        {"OK", "OKButton", &IOPropsDialog::PressOk},
        {"Cancel", "CancelButton", nullptr},
        {"Save Settings", "cmdSaveSettings", &IOPropsDialog::PressSaveSettings},
        {"Load From File", "cmdLoadFromFile", &IOPropsDialog::PressLoadFromFile},
        {"Save To File", "cmdSaveToFile", &IOPropsDialog::PressSaveToFile},
    };
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.Caption));
        button->setObjectName(QString::fromLatin1(b.Name));
        buttons->addWidget(button);
        if (b.Action != nullptr) {
            connect(button, &QPushButton::clicked, this, b.Action);
        } else {
            connect(button, &QPushButton::clicked, this, [this] {
                // The model is told first, since ShowIOProps takes its answer from the model and
                // not from the dialog's result code.
                model_.Cancel();
                reject();
            });
        }
    }
    top->addLayout(buttons);
}

void IOPropsDialog::Redraw() {
    lblIOtypeName_->setText(QString::fromStdString(model_.V.IOtypeName));
    {
        // Keeps the combo box silent while its index is set; the inner braces end the block right
        // after.
        const QSignalBlocker block(cmboIOtype_);
        cmboIOtype_->setCurrentIndex(model_.ListEntry);
    }
    const bool enables = model_.EnableGroupsShown();
    frames_[GroupRxEnable]->setVisible(enables);
    frames_[GroupTxEnable]->setVisible(enables);
    for (int g = 0; g < kPropsGroupCount; ++g) {
        if (QRadioButton* bit = bits_[g][model_.Bit[g]]) bit->setChecked(true);
        // Any non-zero state selects One. Checking a button clears its partner through the group
        // and does not raise idClicked.
        states_[g][model_.State[g] != 0 ? 1 : 0]->setChecked(true);
        maskLabels_[g]->setText(QString::fromStdString(HexByte(model_.Mask(g))));
        valueLabels_[g]->setText(QString::fromStdString(HexByte(model_.Value(g))));
    }
    // setText puts the cursor at the end, so it is skipped when the text already matches.
    // Otherwise typing in the middle of the value would throw the cursor to the end at each key.
    if (txtStatusValue_->text().toStdString() != model_.StatusText)
        txtStatusValue_->setText(QString::fromStdString(model_.StatusText));
    const FieldState s = model_.StatusState();
    QPalette p = txtStatusValue_->palette();
    p.setColor(QPalette::Text, StateColour(s));
    p.setColor(QPalette::Base, s == FieldState::Empty ? QColor(Qt::red) : QColor(Qt::white));
    txtStatusValue_->setPalette(p);
    chkInInvert_->setChecked(model_.InInvertChecked);
    chkOutInvert_->setChecked(model_.OutInvertChecked);
}

// An empty caption falls back to the general title. The model must be filled before Redraw, which
// uses its Bit and State as array indexes.
bool IOPropsDialog::ShowIOProps(const DevicePropsValues& values) {
    setWindowTitle(QString::fromStdString(values.Caption.empty() ? std::string("I/O Properties") : values.Caption));
    model_.Fill(values);
    Redraw();
    exec();
    return model_.ReturnValue != 0;
}

// A false result from the model keeps the dialog open.
void IOPropsDialog::PressOk() {
    if (model_.Ok(host_)) accept();
}

void IOPropsDialog::PressSaveSettings() { model_.SaveSettings(host_); }

// An empty path means cancelled and leaves the model as it was; after a load the widgets are
// redrawn from what the model now holds.
void IOPropsDialog::PressLoadFromFile() {
    const auto [path, title] = chooseFile_("Open");
    if (path.empty()) return;
    model_.LoadFromFile(host_, path, title);
    Redraw();
}

// The check runs before the file dialog, so the user is not asked for a name when the model
// refuses to save.
void IOPropsDialog::PressSaveToFile() {
    if (!model_.CheckBeforeSave(host_)) return;
    const auto [path, title] = chooseFile_("Save");
    if (!path.empty()) model_.SaveToFile(host_, path);
}

// Each call uses a new dialog, so nothing carries over from the last one. `values` is left
// untouched unless the dialog reports acceptance, and is copied before the local dialog is
// destroyed.
bool QtDevicePropsDialog::ShowIOProps(DevicePropsValues& values) {
    IOPropsDialog dialog(host_, chooseFile_, parent_);
    if (!dialog.ShowIOProps(values)) return false;
    values = dialog.Model().V;
    return true;
}

}  // namespace navo
