/*
 * Lays out the panel properties dialog and keeps its controls in step with a form object that
 * holds the state and decides what is valid. A user's edit calls a form setter, and ShowForm then
 * copies the form back into the controls, since one edit may alter the text, colour or enabling of
 * others. That copying must not raise the edit signals again, or the two would call each other in
 * a loop. However the dialog ends, control passes through done, which settles the form and stores
 * the window's corner for the next construction to read.
 */
#include "iobus/ui/panel_props_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <array>
#include <optional>

#include "core/settings_table.h"
#include "core/util/ui/text_box_colours.h"
#include "core/util/ui/window_place.h"
#include "iobus/console_window_common.h"
#include "iobus/hand_panel_texts.h"

namespace navo {

namespace {

// The corner of the dialog's frame in twips; unset when the store holds no number.
std::array<SettingsField, 2> PositionFields(std::optional<float>& top, std::optional<float>& left) {
    // The fields refer to the caller's optionals, so the same list serves both ways: ReadSection
    // fills the two variables and WriteSection takes their values. Both must outlive the call that
    // uses the list.
    return {SettingsField{"Top", SettingForm::Float, top}, SettingsField{"Left", SettingForm::Float, left}};
}

}  // namespace

namespace {

// A control at its design place, given in twips.
template <class W>
W* Place(W* widget, QWidget* parent, int left, int top, int width, int height, const char* name = nullptr) {
    // The parent takes ownership of the widget, and the place counts from the parent's corner: a
    // box at left 120 inside a group at left 2040 lands 8 + 136 = 144 pixels from the dialog's
    // left edge.
    widget->setParent(parent);
    widget->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
    if (name != nullptr) widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* Box(QWidget* parent, const char* caption, const char* name, int left, int top, int width, int height) {
    return Place(new QCheckBox(QString::fromLatin1(caption)), parent, left, top, width, height, name);
}

void Show(QCheckBox* box, const CheckBoxState& state) {
    // setChecked emits toggled when the state changes, which for Input and Output would call the
    // form and ShowForm again from within ShowForm. The block lasts until the function returns.
    const QSignalBlocker block(box);
    box->setChecked(state.Checked);
    box->setEnabled(state.Enabled);
}

}  // namespace

// The host is kept by reference and used again when the dialog closes, so it must outlive the
// dialog. A group box has to be made before the boxes placed inside it, and every control before
// the first ShowForm, which touches nearly all of them.
PanelPropsDialog::PanelPropsDialog(const HandPanels& panels, const PanelPropsValues& values, Platform& host,
                                   QWidget* parent)
    : QDialog(parent), form_(panels, values), host_(host) {
    setWindowTitle(QString::fromLatin1(texts::kPanelPropsCaption));
    setFixedSize(6060 / kTwipsPerPixel, 2865 / kTwipsPerPixel);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    // Texts get a little more room than the design's narrow system font needed.
    auto* captionLabel = Place(new QLabel(QStringLiteral("Panel Caption")), this, 0, 240, 1335, 255);
    captionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPanelCaption_ = Place(new QLineEdit, this, 1440, 240, 2415, 285, "txtPanelCaption");
    auto* hexOnly = Place(new QLabel(QStringLiteral("Hex Only")), this, 60, 720, 735, 255);
    hexOnly->setStyleSheet(QStringLiteral("color: blue"));
    auto* portLabel = Place(new QLabel(QStringLiteral("Port")), this, 840, 720, 555, 255);
    portLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPanelPort_ = Place(new QLineEdit, this, 1440, 720, 495, 285, "txtPanelPort");
    chkPanelInput_ = Box(this, "Input", "chkPanelInput", 2160, 720, 735, 255);
    chkPanelOutput_ = Box(this, "Output", "chkPanelOutput", 3000, 720, 975, 255);
    chkPanelHexLabel_ = Box(this, "Hex Label", "chkPanelHexLabel", 360, 1680, 1215, 255);
    frmInputPort_ = Place(new QGroupBox(QStringLiteral("Input Port")), this, 2040, 1800, 1695, 855, "frmInputPort");
    chkPanelInputDoWait_ = Box(frmInputPort_, "Do IO wait", "chkPanelInputDoWait", 120, 240, 1545, 255);
    chkPanelInputMonitor_ = Box(frmInputPort_, "Monitor Only", "chkPanelInputMonitor", 120, 480, 1545, 255);
    frmOutputPort_ =
        Place(new QGroupBox(QStringLiteral("Output Port")), this, 3840, 1800, 1695, 855, "frmOutputPort");
    chkPanelOutputDoWait_ = Box(frmOutputPort_, "Do IO wait", "chkPanelOutputDoWait", 120, 240, 1545, 255);
    chkPanelOutputMonitor_ = Box(frmOutputPort_, "Monitor Only", "chkPanelOutputMonitor", 120, 480, 1545, 255);
    chkPanelDecimalLabel_ = Box(this, "Decimal Label", "chkPanelDecimalLabel", 120, 2040, 1455, 255);
    chkPanelAllowModify_ = Box(this, "Allow Modify", "chkPanelAllowModify", 120, 2400, 1455, 375);
    okButton_ = Place(new QPushButton(QStringLiteral("OK")), this, 4680, 120, 1215, 375, "OKButton");
    cancelButton_ = Place(new QPushButton(QStringLiteral("Cancel")), this, 4680, 600, 1215, 375, "CancelButton");
    okButton_->setDefault(true);

    // textEdited fires for the user's typing only, not for setText, so ShowForm can put the form's
    // version of the text back without coming round here again.
    connect(txtPanelPort_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.SetPortText(text.toStdString());
        ShowForm();
    });
    connect(txtPanelCaption_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.SetCaptionText(text.toStdString());
        ShowForm();
    });
    connect(chkPanelInput_, &QCheckBox::toggled, this, [this](bool on) {
        form_.SetInputChecked(on);
        ShowForm();
    });
    connect(chkPanelOutput_, &QCheckBox::toggled, this, [this](bool on) {
        form_.SetOutputChecked(on);
        ShowForm();
    });
    // These boxes only record their own state and need no ShowForm, as nothing else is redrawn for
    // them. The lambda holds a reference into form_, so the form must stay the same object while
    // the dialog is in use.
    const auto bind = [this](QCheckBox* box, CheckBoxState& state) {
        connect(box, &QCheckBox::toggled, this, [&state](bool on) { state.Checked = on; });
    };
    bind(chkPanelHexLabel_, form_.HexLabel);
    bind(chkPanelDecimalLabel_, form_.DecimalLabel);
    bind(chkPanelAllowModify_, form_.AllowModify);
    bind(chkPanelInputDoWait_, form_.InDoIOWait);
    bind(chkPanelInputMonitor_, form_.InMonitorOnly);
    bind(chkPanelOutputDoWait_, form_.OutDoIOWait);
    bind(chkPanelOutputMonitor_, form_.OutMonitorOnly);
    // When the form refuses, accept is not called and the dialog stays open with the entries as
    // they are.
    connect(okButton_, &QPushButton::clicked, this, [this] {
        if (form_.Ok(host_)) accept();
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    form_.LoadFields();
    ShowForm();
    // Where it stood last (its frame's corner); otherwise where Qt and the window manager
    // place a dialog.
    std::optional<float> top, left;
    ReadSection(host_, texts::kPanelPropsSection, PositionFields(top, left));
    // Both coordinates are needed; with one alone the stored place is ignored. Left 1800 and Top
    // 1200 put the frame's corner at pixel 120, 80.
    if (top && left)
        PlaceAtStored(*this, QPoint(static_cast<int>(*left / kTwipsPerPixel), static_cast<int>(*top / kTwipsPerPixel)),
                      PlaceCorner::Frame);
}

void PanelPropsDialog::ShowForm() {
    const QString port = QString::fromStdString(form_.PortText);
    // Set only when different, because setText moves the cursor to the end and would disturb
    // typing in the middle of the text.
    if (txtPanelPort_->text() != port) txtPanelPort_->setText(port);
    txtPanelPort_->setEnabled(form_.PortEnabled);
    ApplyTextBoxCheck(txtPanelPort_, form_.PortCheck);
    // The check colours every state; a port that cannot be changed keeps the disabled look.
    QPalette palette = txtPanelPort_->palette();
    // The standard colours for this kind of widget, free of what the check has just set. This has
    // to follow ApplyTextBoxCheck, which would otherwise colour the disabled state again.
    const QPalette standard = QApplication::palette(txtPanelPort_);
    for (auto role : {QPalette::Text, QPalette::Base})
        palette.setColor(QPalette::Disabled, role, standard.color(QPalette::Disabled, role));
    txtPanelPort_->setPalette(palette);
    const QString caption = QString::fromStdString(form_.CaptionText);
    if (txtPanelCaption_->text() != caption) txtPanelCaption_->setText(caption);
    ApplyTextBoxCheck(txtPanelCaption_, {form_.CaptionTooLong ? kColourRed : kColourBlack, std::nullopt, false});
    Show(chkPanelInput_, form_.Input);
    Show(chkPanelOutput_, form_.Output);
    Show(chkPanelInputDoWait_, form_.InDoIOWait);
    Show(chkPanelInputMonitor_, form_.InMonitorOnly);
    Show(chkPanelOutputDoWait_, form_.OutDoIOWait);
    Show(chkPanelOutputMonitor_, form_.OutMonitorOnly);
    Show(chkPanelHexLabel_, form_.HexLabel);
    Show(chkPanelDecimalLabel_, form_.DecimalLabel);
    Show(chkPanelAllowModify_, form_.AllowModify);
    frmInputPort_->setEnabled(form_.InFrameEnabled);
    frmOutputPort_->setEnabled(form_.OutFrameEnabled);
    // A disabled frame greys its boxes; an enabled one leaves them as the form has them.
    chkPanelInputDoWait_->setEnabled(form_.InDoIOWait.Enabled);
    chkPanelInputMonitor_->setEnabled(form_.InMonitorOnly.Enabled);
    chkPanelOutputDoWait_->setEnabled(form_.OutDoIOWait.Enabled);
    chkPanelOutputMonitor_->setEnabled(form_.OutMonitorOnly.Enabled);
}

void PanelPropsDialog::ShowPanelProps() {
    // Clears a minimised or maximised state left from an earlier showing. exec then blocks until
    // done has run.
    setWindowState(Qt::WindowNoState);
    exec();
}

// OK, Cancel, Escape and the window's close button all arrive here, and any result but Accepted
// cancels the form. The position is saved before QDialog::done hides the window, while its frame
// still stands on the screen.
void PanelPropsDialog::done(int result) {
    if (result != QDialog::Accepted) form_.Cancel();
    SavePosition();
    QDialog::done(result);
}

void PanelPropsDialog::SavePosition() {
    // The corner of a minimised or maximised window is no place to return to, so the previously
    // stored one is kept.
    if (windowState() != Qt::WindowNoState) return;
    const QPoint corner = FrameCorner(*this);
    std::optional<float> top = static_cast<float>(corner.y() * kTwipsPerPixel);
    std::optional<float> left = static_cast<float>(corner.x() * kTwipsPerPixel);
    WriteSection(host_, texts::kPanelPropsSection, PositionFields(top, left));
}

}  // namespace navo
