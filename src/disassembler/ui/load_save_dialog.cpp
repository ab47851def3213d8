#include "disassembler/ui/load_save_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/util/number_parse.h"
#include "core/util/ui/text_box_colours.h"
#include "iobus/ui/dialog_place.h"

namespace navo {

namespace {

constexpr const char* kSection = "LoadSave";

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

DialogLoadSave::DialogLoadSave(Platform& host, std::function<void(const LoadSaveValues&)> saveSettings,
                               QWidget* parent)
    : QDialog(parent), host_(host), saveSettings_(std::move(saveSettings)) {
    setObjectName(QStringLiteral("DialogLoadSave"));
    setWindowTitle(QStringLiteral("Load/Save"));

    frmLoad_ = Named(new QGroupBox(QStringLiteral("Load")), "frmLoad");
    txtLoadAddress_ = Named(new QLineEdit, "txtLoadAddress");
    txtLoadBank_ = Named(new QLineEdit, "txtLoadBank");
    chkLoadSymbols_ = Named(new QCheckBox(QStringLiteral("Load Symbols")), "chkLoadSymbols");
    chkLoadCode_ = Named(new QCheckBox(QStringLiteral("Load Code")), "chkLoadCode");
    auto* load = new QGridLayout(frmLoad_);
    load->addWidget(new QLabel(QStringLiteral("Address")), 0, 0);
    load->addWidget(txtLoadAddress_, 0, 1);
    load->addWidget(new QLabel(QStringLiteral("Bank")), 1, 0);
    load->addWidget(txtLoadBank_, 1, 1);
    load->addWidget(chkLoadSymbols_, 2, 0, 1, 2);
    load->addWidget(chkLoadCode_, 3, 0, 1, 2);

    frmSave_ = Named(new QGroupBox(QStringLiteral("Save")), "frmSave");
    txtSaveAddress_ = Named(new QLineEdit, "txtSaveAddress");
    txtSaveEnd_ = Named(new QLineEdit, "txtSaveEnd");
    txtSaveSize_ = Named(new QLineEdit, "txtSaveSize");
    txtSaveBank_ = Named(new QLineEdit, "txtSaveBank");
    chkSavelMod16_ = Named(new QCheckBox(QStringLiteral("MOD16 Addresses ")), "chkSavelMod16");
    auto* save = new QGridLayout(frmSave_);
    save->addWidget(new QLabel(QStringLiteral("Address")), 0, 0);
    save->addWidget(txtSaveAddress_, 0, 1);
    save->addWidget(new QLabel(QStringLiteral("End ")), 1, 0);
    save->addWidget(txtSaveEnd_, 1, 1);
    save->addWidget(new QLabel(QStringLiteral("Size")), 2, 0);
    save->addWidget(txtSaveSize_, 2, 1);
    save->addWidget(new QLabel(QStringLiteral("Bank")), 3, 0);
    save->addWidget(txtSaveBank_, 3, 1);
    save->addWidget(chkSavelMod16_, 4, 0, 1, 2);

    auto* ok = Named(new QPushButton(QStringLiteral("OK")), "cmdOK");
    auto* saveButton = Named(new QPushButton(QStringLiteral("Save")), "cmdSaveSettings");
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);

    auto* frames = new QHBoxLayout;
    frames->addWidget(frmLoad_);
    frames->addWidget(frmSave_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addWidget(new QLabel(QStringLiteral("All values in Hex Only ")));
    layout->addWidget(new QLabel(QStringLiteral("\"Save\" saves all settings into the registry")));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const std::pair<QLineEdit*, LoadSaveBox> boxes[] = {
        {txtLoadAddress_, LoadSaveBox::LoadAddress}, {txtLoadBank_, LoadSaveBox::LoadBank},
        {txtSaveAddress_, LoadSaveBox::SaveAddress}, {txtSaveEnd_, LoadSaveBox::SaveEnd},
        {txtSaveSize_, LoadSaveBox::SaveSize},       {txtSaveBank_, LoadSaveBox::SaveBank},
    };
    for (const auto& [box, which] : boxes)
        connect(box, &QLineEdit::textChanged, this, [this, box, which] { CheckBox(box, which); });
    connect(ok, &QPushButton::clicked, this, &DialogLoadSave::Ok);
    connect(saveButton, &QPushButton::clicked, this, &DialogLoadSave::SaveSettings);
    connect(cancel, &QPushButton::clicked, this, &DialogLoadSave::reject);

    KeepDialogPlace(*this, host_, kSection);
}

int DialogLoadSave::ShowLoadSave(LoadSaveValues& values) {
    values_ = &values;
    FillLoadSaveBoxes(values);
    exec();
    values_ = nullptr;
    return ReturnValue;
}

void DialogLoadSave::FillLoadSaveBoxes(const LoadSaveValues& values) {
    if (JustProperties) {
        setWindowTitle(Q(LoadSaveTitle(true, LoadSaveType)));
        frmLoad_->setVisible(true);
        frmSave_->setVisible(true);
    } else {
        const std::string title = LoadSaveTitle(false, LoadSaveType);
        setWindowTitle(Q(title));
        const bool load = title == LoadSaveTitle(false, "load");
        frmLoad_->setVisible(load);
        frmSave_->setVisible(!load);
    }
    LoadSaveForm form;
    form.Fill(values);
    // Start, bank, then end: the end's change sets the size, as typing it would.
    txtSaveAddress_->setText(Q(form.SaveAddress));
    txtSaveBank_->setText(Q(form.SaveBank));
    txtSaveEnd_->setText(Q(form.SaveEnd));
    chkSavelMod16_->setChecked(form.SaveMod16);
    chkLoadSymbols_->setChecked(form.LoadSymbols);
    chkLoadCode_->setChecked(form.LoadCode);
    txtLoadAddress_->setText(Q(form.LoadAddress));
    txtLoadBank_->setText(Q(form.LoadBank));
    // Boxes whose text did not change still get their colours.
    CheckBox(txtSaveSize_, LoadSaveBox::SaveSize);
}

LoadSaveForm DialogLoadSave::Form() const {
    LoadSaveForm f;
    f.LoadAddress = S(txtLoadAddress_->text());
    f.LoadBank = S(txtLoadBank_->text());
    f.SaveAddress = S(txtSaveAddress_->text());
    f.SaveEnd = S(txtSaveEnd_->text());
    f.SaveSize = S(txtSaveSize_->text());
    f.SaveBank = S(txtSaveBank_->text());
    f.SaveMod16 = chkSavelMod16_->isChecked();
    f.LoadSymbols = chkLoadSymbols_->isChecked();
    f.LoadCode = chkLoadCode_->isChecked();
    return f;
}

void DialogLoadSave::CheckBox(QLineEdit* box, LoadSaveBox which) {
    LoadSaveForm form = Form();
    const bool valid = form.IsValid(which);
    ApplyTextBoxCheck(box, MarkTextBoxError(form.Text(which), valid));
    if (valid && (which == LoadSaveBox::SaveAddress || which == LoadSaveBox::SaveEnd)) {
        form.UpdateSize();
        txtSaveSize_->setText(Q(form.SaveSize));
    }
}

bool DialogLoadSave::ValidateLoadSaveInput() {
    const std::string problems = Form().Problems();
    if (problems.empty()) return true;
    host_.MessageBox(problems, "Error in Input", MsgButtons::Ok, MsgIcon::None);
    return false;
}

void DialogLoadSave::Ok() {
    if (!ValidateLoadSaveInput()) return;
    if (values_ != nullptr) Form().Store(*values_);
    ReturnValue = 1;
    accept();
}

void DialogLoadSave::SaveSettings() {
    if (!ValidateLoadSaveInput()) return;
    if (values_ == nullptr) return;
    Form().Store(*values_);
    if (saveSettings_) saveSettings_(*values_);
}

void DialogLoadSave::reject() {
    ReturnValue = 0;
    QDialog::reject();
}

}  // namespace navo
