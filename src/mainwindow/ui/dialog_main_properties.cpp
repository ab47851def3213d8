#include "mainwindow/ui/dialog_main_properties.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/settings_table.h"
#include "core/util/ui/text_box_colours.h"
#include "core/util/ui/window_place.h"
#include "iobus/console_window_common.h"

namespace navo {

namespace {

constexpr std::string_view kSection = "MainProp";

// The dialog's corner in twips; -1 when the store holds no number.
template <typename T>
std::array<SettingsField, 2> PositionFields(T& top, T& left) {
    return {SettingsField{"Top", SettingForm::Decimal, top, -1}, SettingsField{"Left", SettingForm::Decimal, left, -1}};
}

struct FieldInfo {
    MainPropField Field;
    const char* Name;
    const char* Label;
};
constexpr std::array<FieldInfo, kMainPropFieldCount> kFields = {{
    {MainPropField::BootSector, "txtBootSector", "Sector"},
    {MainPropField::BootLength, "txtBootLength", "Length"},
    {MainPropField::BootBank, "txtBootBank", "Bank"},
    {MainPropField::BootLoadAddress, "txtBootLoadAddress", "Load Address"},
    {MainPropField::BootExecAddress, "txtBootExecAddress", "Execute Address"},
    {MainPropField::ResetAddress, "txtResetAddress", "Address"},
    {MainPropField::ResetBank, "txtResetBank", "Bank"},
    {MainPropField::CommonStart, "txtCommonStart", "Common Start"},
    {MainPropField::CommonEnd, "txtCommonEnd", "Upper Bank Start"},
}};

QLineEdit* FixedField(const char* name, const char* text) {
    auto* box = new QLineEdit(QString::fromLatin1(text));
    box->setObjectName(QString::fromLatin1(name));
    box->setEnabled(false);
    return box;
}

}  // namespace

DialogSetMainProp::DialogSetMainProp(Platform& host, const MainPropValues& values, int32_t maxBootSector,
                                     std::function<void()> saveSettings, QWidget* parent)
    : QDialog(parent),
      host_(host),
      values_(values),
      saveSettings_(std::move(saveSettings)),
      model_(values, maxBootSector) {
    setObjectName(QStringLiteral("DialogSetMainProp"));
    setWindowTitle(QStringLiteral("Main Properties"));
    for (const FieldInfo& info : kFields) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(info.Name));
        box->setMaxLength(8);
        fields_[static_cast<std::size_t>(info.Field)] = box;
        connect(box, &QLineEdit::textChanged, this, [this, f = info.Field] { FieldChanged(f); });
    }
    lblBootSec_ = new QLabel;
    lblBootSec_->setObjectName(QStringLiteral("lblBootSec"));
    lblBootLength_ = new QLabel;
    lblBootLength_->setObjectName(QStringLiteral("lblBootLength"));

    auto label = [](MainPropField f) { return QString::fromLatin1(kFields[static_cast<std::size_t>(f)].Label); };
    auto withDecimal = [](QLineEdit* box, QLabel* decimal) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(decimal);
        return row;
    };
    auto* boot = new QGroupBox(QStringLiteral("Boot"));
    auto* bootForm = new QFormLayout(boot);
    bootForm->addRow(QStringLiteral("Disk"), FixedField("txtBootDisk", "1"));
    bootForm->addRow(QStringLiteral("Boot Track"), FixedField("txtBootTrack", "0"));
    bootForm->addRow(label(MainPropField::BootSector), withDecimal(Field(MainPropField::BootSector), lblBootSec_));
    bootForm->addRow(label(MainPropField::BootLength), withDecimal(Field(MainPropField::BootLength), lblBootLength_));
    for (MainPropField f : {MainPropField::BootLoadAddress, MainPropField::BootExecAddress, MainPropField::BootBank})
        bootForm->addRow(label(f), Field(f));
    auto* reset = new QGroupBox(QStringLiteral("Reset"));
    auto* resetForm = new QFormLayout(reset);
    for (MainPropField f : {MainPropField::ResetAddress, MainPropField::ResetBank}) resetForm->addRow(label(f), Field(f));
    auto* common = new QFormLayout;
    for (MainPropField f : {MainPropField::CommonStart, MainPropField::CommonEnd}) common->addRow(label(f), Field(f));

    auto* cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* cmdSave = new QPushButton(QStringLiteral("Save"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    connect(cmdOK, &QPushButton::clicked, this, &DialogSetMainProp::OkClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSave, &QPushButton::clicked, this, &DialogSetMainProp::SaveClicked);

    auto* hexNote = new QLabel(QStringLiteral("All values in Hex Only "));
    hexNote->setObjectName(QStringLiteral("lblHexOnly"));
    auto* saveNote = new QLabel(QStringLiteral("Save stores the Reset, Boot and Common Memory settings"));
    saveNote->setObjectName(QStringLiteral("lblSaveNote"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSave);
    auto* right = new QVBoxLayout;
    right->addWidget(reset);
    right->addLayout(common);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(boot);
    columns->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addWidget(hexNote);
    all->addLayout(columns);
    all->addWidget(saveNote);
    all->addLayout(buttons);

    // The fields in the order the model filled them; the checks follow each one.
    for (const FieldInfo& info : kFields) Field(info.Field)->setText(QString::fromStdString(model_.Text(info.Field)));
    filling_ = false;
    ShowChecks();
    RestorePosition();
}

void DialogSetMainProp::done(int result) {
    // The place of a normal (not minimised or maximised) window is kept for the next time.
    if (isVisible() && windowState() == Qt::WindowNoState) {
        int64_t top = static_cast<int64_t>(geometry().top()) * kTwipsPerPixel;
        int64_t left = static_cast<int64_t>(geometry().left()) * kTwipsPerPixel;
        WriteSection(host_, kSection, PositionFields(top, left));
    }
    QDialog::done(result);
}

void DialogSetMainProp::RestorePosition() {
    int32_t top = -1, left = -1;
    ReadSection(host_, kSection, PositionFields(top, left));
    if (top >= 0 && left >= 0) PlaceAtStored(*this, QPoint(left / kTwipsPerPixel, top / kTwipsPerPixel), PlaceCorner::Client);
}

void DialogSetMainProp::FieldChanged(MainPropField f) {
    if (filling_) return;
    model_.SetText(f, Field(f)->text().toStdString());
    ShowChecks();
}

void DialogSetMainProp::ShowChecks() {
    for (const FieldInfo& info : kFields) ApplyTextBoxCheck(Field(info.Field), model_.Check(info.Field));
    lblBootSec_->setText(QString::number(model_.BootSectorDecimal()));
    lblBootLength_->setText(QString::number(model_.BootLengthDecimal()));
}

bool DialogSetMainProp::TakeFields() {
    std::string message;
    if (!model_.ValidateMainProp(message)) {
        host_.MessageBox(message, "Error in Input", MsgButtons::Ok);
        return false;
    }
    model_.ApplyMainProp(values_);
    return true;
}

void DialogSetMainProp::OkClicked() {
    if (TakeFields()) accept();
}

void DialogSetMainProp::SaveClicked() {
    if (!TakeFields()) return;
    if (saveSettings_) saveSettings_();
    accept();
}

}  // namespace navo
