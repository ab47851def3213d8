#include "ioconfig/ui/board_config_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include "iobus/ui/dialog_place.h"
#include "ioconfig/ioconfig_texts.h"

namespace navo {

namespace {

// Object names of the numeric fields, in BoardField order.
constexpr const char* kFieldNames[BoardFieldCount] = {
    "txt16FDCserialDev",
    "txtTUARTserial0", "txtTUARTserial1", "txtTUARTpar0", "txtTUARTpar1", "txtPRIdm",
    "txtMIOserialDev", "txtMIOparInDev0", "txtMIOparInDev1", "txtMIOparOutDev0", "txtMIOparOutDev1",
    "txtPIODevA0", "txtPIODevA1", "txtPIODevA2", "txtPIODevA3",
    "txtPIODevB0", "txtPIODevB1", "txtPIODevB2", "txtPIODevB3",
    "txtIntelFDC0Drive0", "txtIntelFDC0Drive1", "txtIntelFDC0Drive2", "txtIntelFDC0Drive3",
    "txtIntelFDC1Drive0", "txtIntelFDC1Drive1", "txtIntelFDC1Drive2", "txtIntelFDC1Drive3",
};

// Red text for an invalid field, a red background while it is empty.
void Colour(QLineEdit* box, const TextBoxCheck& check) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, check.IsError ? QColor(Qt::red) : QColor(Qt::black));
    if (check.BackColour) p.setColor(QPalette::Base, *check.BackColour == kColourRed ? QColor(Qt::red) : QColor(Qt::white));
    box->setPalette(p);
}

QCheckBox* Check(const char* caption, const QString& name) {
    auto* box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(name);
    return box;
}

}  // namespace

BoardConfigDialog::BoardConfigDialog(Machine& m, IoSystem& io, TUART* tuart, FloppyConfig* floppies,
                                     QWidget* parent)
    : QDialog(parent), m_(m), owners_{m, io, tuart, floppies} {
    setWindowTitle(QStringLiteral("I/O Configure"));
    KeepDialogPlace(*this, m.Host, "IOConfig");
    for (int f = 0; f < BoardFieldCount; ++f) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(kFieldNames[f]));
        box->setMaximumWidth(48);
        connect(box, &QLineEdit::textEdited, this, [this, f](const QString& t) {
            model_.Text[f] = t.toStdString();
            Redraw();
        });
        fields_[f] = box;
    }
    auto* top = new QHBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* defaults = bar->addMenu(QStringLiteral("Options"))->addMenu(QStringLiteral("Return To Defaults"));
    const struct { const char* Caption; const char* Name; BoardDefaults Entry; } kDefaults[] = {
        {"FDC16/64", "mnuFDC1664", DefaultsFDC1664}, {"Intellec FDC", "mnuIntellecFDC", DefaultsIntellecFDC},
        {"TUART", "mnuTUART", DefaultsTUART},        {"PRI", "mnuPRI", DefaultsPRI},
        {"MIO", "mnuMIO", DefaultsMIO},              {"4PIO", "mnu4PIO", Defaults4PIO},
    };
    for (const auto& d : kDefaults) {
        defaults->addAction(QString::fromLatin1(d.Caption), this, [this, entry = d.Entry] {
            const int tab = model_.ReturnToDefaults(entry);
            if (tab > 0) tabs_->setCurrentIndex(tab - 1);
            Redraw();
        })->setObjectName(QString::fromLatin1(d.Name));
    }
    top->setMenuBar(bar);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tsIOConfig"));
    tabs_->setUsesScrollButtons(false);  // all five tabs in sight
    top->addWidget(tabs_, 1);

    // Page 1: the 16/64FDC switch bank and serial device, the WD17xx options.
    auto* disk = new QWidget;
    disk->setObjectName(QStringLiteral("frmDisk"));
    auto* dv = new QVBoxLayout(disk);
    auto* fdc = new QGroupBox(QStringLiteral("16/64FDC"));
    auto* fg = new QGridLayout(fdc);
    fg->addWidget(new QLabel(QStringLiteral("16")), 0, 0);
    fg->addWidget(new QLabel(QStringLiteral("64")), 1, 0);
    for (int b = 0; b < kBoardSwitchCount; ++b) {
        if (b < 8) fg->addWidget(new QLabel(QString::number(b + 1)), 0, b + 1);
        if (b >= 4) fg->addWidget(new QLabel(QString::number(b - 3)), 1, b + 1);
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("cmdFDCSW%1").arg(b));
        button->setToolTip(QString::fromLatin1(kBoardSwitchTips[b]));
        button->setMaximumWidth(36);
        connect(button, &QPushButton::clicked, this, [this, b] {
            model_.PressSwitch(b);
            Redraw();
        });
        switches_[b] = button;
        fg->addWidget(button, 2, b + 1);
    }
    fg->addWidget(new QLabel(QStringLiteral("Serial")), 3, 0, 1, 2);
    fg->addWidget(fields_[Fdc16SerialDev], 3, 2, 1, 2);
    dv->addWidget(fdc);
    auto* wd = new QGroupBox(QStringLiteral("WD17xx"));
    auto* wv = new QVBoxLayout(wd);
    chkWDUseCMDside_ = Check("Use WD1795 Side Select", QStringLiteral("chkWDUseCMDside"));
    chkWDFLip_ = Check("Invert Data Bus", QStringLiteral("chkWDFLip"));
    connect(chkWDUseCMDside_, &QCheckBox::clicked, this, [this](bool on) { model_.UseWDsideSel = on; });
    connect(chkWDFLip_, &QCheckBox::clicked, this, [this](bool on) { model_.WDFlip = on; });
    wv->addWidget(chkWDUseCMDside_);
    wv->addWidget(chkWDFLip_);
    dv->addWidget(wd);
    dv->addStretch(1);
    tabs_->addTab(disk, QStringLiteral("FDC16/64 - WD17xx"));

    // Page 2: TUART and PRI.
    auto* cromemco = new QWidget;
    cromemco->setObjectName(QStringLiteral("frmCromemco"));
    auto* cv = new QVBoxLayout(cromemco);
    auto* tuartBox = new QGroupBox(QStringLiteral("TUART"));
    auto* tg = new QGridLayout(tuartBox);
    tg->addWidget(new QLabel(QStringLiteral("Dev A")), 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("Dev B")), 0, 2);
    tg->addWidget(new QLabel(QStringLiteral("Serial ")), 1, 0);
    tg->addWidget(new QLabel(QStringLiteral("Parallel")), 2, 0);
    tg->addWidget(new QLabel(QStringLiteral("Sens")), 3, 0);
    for (int ch = 0; ch < 2; ++ch) {
        tg->addWidget(fields_[TUARTSerialA + ch], 1, ch + 1);
        tg->addWidget(fields_[TUARTParA + ch], 2, ch + 1);
        chkSens_[ch] = Check("P", QStringLiteral("chkParPortUsesSens%1").arg(ch));
        connect(chkSens_[ch], &QCheckBox::clicked, this, [this, ch](bool on) { model_.ParUsesSens[ch] = on; });
        tg->addWidget(chkSens_[ch], 3, ch + 1);
    }
    cv->addWidget(tuartBox);
    auto* pri = new QGroupBox(QStringLiteral("PRI"));
    auto* pg = new QGridLayout(pri);
    pg->addWidget(new QLabel(QStringLiteral("Dot Matrix")), 0, 0);
    pg->addWidget(fields_[PRIdmDev], 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("Full Form")), 1, 0);
    auto* fullForm = new QLineEdit(QStringLiteral("N/A"));
    fullForm->setObjectName(QStringLiteral("txtPRIff"));
    fullForm->setReadOnly(true);
    fullForm->setMaximumWidth(48);
    pg->addWidget(fullForm, 1, 1);
    cv->addWidget(pri);
    cv->addStretch(1);
    tabs_->addTab(cromemco, QStringLiteral("TUART - PRI"));
    if (tuart == nullptr) tuartBox->setEnabled(false);

    // Page 3: MIO and 4PIO.
    auto* imsai = new QWidget;
    imsai->setObjectName(QStringLiteral("frmImsai"));
    auto* iv = new QVBoxLayout(imsai);
    auto* mio = new QGroupBox(QStringLiteral("MIO"));
    auto* mg = new QGridLayout(mio);
    mg->addWidget(new QLabel(QStringLiteral("Serial")), 0, 0);
    mg->addWidget(fields_[MIOSerialDev], 0, 1);
    mg->addWidget(new QLabel(QStringLiteral("IN")), 1, 1);
    mg->addWidget(new QLabel(QStringLiteral("OUT")), 1, 2);
    mg->addWidget(new QLabel(QStringLiteral("P ONE")), 2, 0);
    mg->addWidget(new QLabel(QStringLiteral("P TWO")), 3, 0);
    mg->addWidget(fields_[MIOParOneIn], 2, 1);
    mg->addWidget(fields_[MIOParOneOut], 2, 2);
    mg->addWidget(fields_[MIOParTwoIn], 3, 1);
    mg->addWidget(fields_[MIOParTwoOut], 3, 2);
    iv->addWidget(mio);
    auto* pio = new QGroupBox(QStringLiteral("4PIO"));
    auto* og = new QGridLayout(pio);
    og->addWidget(new QLabel(QStringLiteral("IN-A")), 0, 1);
    og->addWidget(new QLabel(QStringLiteral("OUT-B")), 0, 2);
    const char* kRows[] = {"ONE", "TWO", "THREE", "FOUR"};
    for (int i = 0; i < 4; ++i) {
        og->addWidget(new QLabel(QString::fromLatin1(kRows[i])), i + 1, 0);
        og->addWidget(fields_[PIO1A + i], i + 1, 1);
        og->addWidget(fields_[PIO1B + i], i + 1, 2);
    }
    iv->addWidget(pio);
    iv->addStretch(1);
    tabs_->addTab(imsai, QStringLiteral("MIO - 4PIO"));

    // Page 4: the Intellec controllers' drive maps.
    auto* intel = new QWidget;
    intel->setObjectName(QStringLiteral("frmIntel"));
    auto* nv = new QVBoxLayout(intel);
    auto* nh = new QHBoxLayout;
    for (int c = 0; c < 2; ++c) {
        auto* box = new QGroupBox(QStringLiteral("Intellec %1").arg(c));
        auto* g = new QGridLayout(box);
        for (int d = 0; d < 4; ++d) {
            g->addWidget(new QLabel(QStringLiteral("Drive %1").arg(d)), d, 0);
            g->addWidget(fields_[Intel0Drive0 + 4 * c + d], d, 1);
        }
        chkDouble_[c] = Check("Double Density", QStringLiteral("chkIntelFDC%1DoubleDensity").arg(c));
        connect(chkDouble_[c], &QCheckBox::clicked, this, [this, c](bool on) { model_.DoubleDensity[c] = on; });
        g->addWidget(chkDouble_[c], 4, 0, 1, 2);
        nh->addWidget(box);
    }
    nv->addLayout(nh);
    nv->addWidget(new QLabel(QStringLiteral("Choose NDI drives to map to FDC drives 1-16 where 1=A, 16=P")));
    nv->addStretch(1);
    tabs_->addTab(intel, QStringLiteral("Intel"));

    // Page 5: the DSfdc1 options. A click changes the controller's option byte at once;
    // filling the boxes (setChecked) sends no click.
    const char* kDSfdc1Names[] = {"chkBootOnReset", "chkReset126", "chkReset125", "chkMicroCodeEnable"};
    const char* kDSfdc1Captions[] = {"Boot on Reset", "Read 0x7E (126)", "Read 0x7D (125)", "uCode enabled"};
    for (std::size_t i = 0; i < kDSfdc1Boxes.size(); ++i) {
        chkDSfdc1_[i] = Check(kDSfdc1Captions[i], QString::fromLatin1(kDSfdc1Names[i]));
        connect(chkDSfdc1_[i], &QCheckBox::clicked, this, [this, bit = kDSfdc1Boxes[i]](bool on) {
            model_.DSfdc1Options = owners_.ClickDSfdc1Box(bit, on);
        });
    }
    auto* ds = new QWidget;
    ds->setObjectName(QStringLiteral("frmDSFDC1"));
    auto* sv = new QVBoxLayout(ds);
    auto* rom = new QGroupBox(QStringLiteral("Init ROM"));
    auto* rv = new QVBoxLayout(rom);
    rv->addWidget(chkDSfdc1_[3]);
    rv->addWidget(new QLabel(QStringLiteral("Secondary ROM enable (used for Initialization uCode)")));
    sv->addWidget(rom);
    auto* reset = new QGroupBox(QStringLiteral("Reset"));
    auto* ev = new QVBoxLayout(reset);
    ev->addWidget(chkDSfdc1_[1]);
    ev->addWidget(chkDSfdc1_[0]);
    ev->addWidget(chkDSfdc1_[2]);
    ev->addWidget(new QLabel(QStringLiteral("(a Reset occurs at startup)")));
    sv->addWidget(reset);
    auto* note = new QLabel(QStringLiteral(
        "NOTE-These values are NOT saved due to the possibility of causing the emmulator to Boot from "
        "DSFDCONE during Reset even if not mapped. "));
    note->setWordWrap(true);
    sv->addWidget(note);
    sv->addStretch(1);
    tabs_->addTab(ds, QStringLiteral("DSFDCone"));
    // Without floppy controllers there is nothing behind these two tabs.
    tabs_->setTabEnabled(3, floppies != nullptr);
    tabs_->setTabEnabled(4, floppies != nullptr);

    auto* buttons = new QVBoxLayout;
    const struct { const char* Caption; const char* Name; } kButtons[] = {
        {"OK", "cmdOK"}, {"Cancel", "cmdCancel"}, {"Save", "cmdSave"}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.Caption));
        button->setObjectName(QString::fromLatin1(b.Name));
        buttons->addWidget(button);
        if (b.Caption[0] == 'O') connect(button, &QPushButton::clicked, this, &BoardConfigDialog::PressOk);
        else if (b.Caption[0] == 'C') connect(button, &QPushButton::clicked, this, &QDialog::reject);
        else connect(button, &QPushButton::clicked, this, &BoardConfigDialog::PressSave);
    }
    auto* range = new QLabel(QStringLiteral("Select Underlying Generic Devices Values ( 0 - 15 )"));
    range->setWordWrap(true);
    buttons->addWidget(range);
    auto* saveNote = new QLabel(QStringLiteral("Save stores these values as the start-up defaults"));
    saveNote->setWordWrap(true);
    buttons->addWidget(saveNote);
    buttons->addStretch(1);
    top->addLayout(buttons);

    model_.Load(owners_.Read());
    Redraw();
}

void BoardConfigDialog::Redraw() {
    for (int f = 0; f < BoardFieldCount; ++f) {
        const QString text = QString::fromStdString(model_.Text[f]);
        if (fields_[f]->text() != text) fields_[f]->setText(text);
        Colour(fields_[f], model_.Check(f));
    }
    for (int b = 0; b < kBoardSwitchCount; ++b) switches_[b]->setText(QString::fromLatin1(model_.SwitchCaption(b)));
    chkWDUseCMDside_->setChecked(model_.UseWDsideSel);
    chkWDFLip_->setChecked(model_.WDFlip);
    for (int i = 0; i < 2; ++i) {
        chkSens_[i]->setChecked(model_.ParUsesSens[i]);
        chkDouble_[i]->setChecked(model_.DoubleDensity[i]);
    }
    for (std::size_t i = 0; i < kDSfdc1Boxes.size(); ++i) chkDSfdc1_[i]->setChecked(model_.DSfdc1Box(kDSfdc1Boxes[i]));
}

bool BoardConfigDialog::ValidateAndApply() {
    std::string message;
    if (!model_.Validate(message)) {
        m_.Host.MessageBox(message, iotexts::kErrorInInput);
        return false;
    }
    BoardConfigValues v = owners_.Read();
    model_.Apply(v);
    owners_.Write(v);
    return true;
}

void BoardConfigDialog::PressOk() {
    if (ValidateAndApply()) accept();
}

void BoardConfigDialog::PressSave() {
    if (!ValidateAndApply()) return;
    owners_.Save();
    accept();
}

}  // namespace navo
