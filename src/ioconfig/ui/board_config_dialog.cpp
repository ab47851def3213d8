/*
 * Builds a five-page form over the board settings and moves values between the model and the
 * owners of the live settings. The constructor lays out the pages as rows of callbacks, loads the
 * model from the owners and refreshes the widgets from it. Edits then stay in the model until OK
 * or Save validates them and writes them back. The DSfdc1 boxes are the exception, since each
 * click goes straight to the owners and Cancel does not take it back.
 */
#include "ioconfig/ui/board_config_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

#include "core/util/ui/field_form.h"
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
    // The box's present palette is the starting point, so colour roles not set here survive.
    // Without a BackColour the base also stays as it is.
    QPalette p = box->palette();
    p.setColor(QPalette::Text, check.IsError ? QColor(Qt::red) : QColor(Qt::black));
    if (check.BackColour) p.setColor(QPalette::Base, *check.BackColour == kColourRed ? QColor(Qt::red) : QColor(Qt::white));
    box->setPalette(p);
}

FieldRow Wrapped(const char* text, FieldPlace at) {
    FieldRow row = CaptionRow(QString::fromLatin1(text), at);
    // The cast relies on CaptionRow making a QLabel; another widget kind there would make it
    // invalid.
    row.Setup = [](QWidget& w) { static_cast<QLabel&>(w).setWordWrap(true); };
    return row;
}

// The flag goes on by reference. The callers pass members of model_, which is declared before
// form_ and so is destroyed after it.
FieldRow Flag(const QString& name, const char* caption, FieldPlace at, bool& flag) {
    return FlagRow(name, QString::fromLatin1(caption), at, flag);
}

}  // namespace

// Edit stores the typed text as it is, valid or not, so a half-typed number is kept while Look
// colours it by the model's check. Names, texts and checks all use the index f, so kFieldNames
// must keep the order of BoardField.
FieldRow BoardConfigDialog::Field(int f, FieldPlace at) {
    return {.Name = QString::fromLatin1(kFieldNames[f]),
            .Kind = FieldKind::LineEdit,
            .At = at,
            .Text = [this, f] { return model_.Text[f]; },
            .Edit = [this, f](const std::string& t) { model_.Text[f] = t; },
            .Setup = MaxWidth(48),
            .Look = [this, f](QWidget& w) { Colour(static_cast<QLineEdit*>(&w), model_.Check(f)); }};
}

// The row callbacks capture this and run later, so they may use members that are still being set
// up here. The layouts must exist before the rows that name them as their place.
BoardConfigDialog::BoardConfigDialog(Machine& m, IoSystem& io, TUART* tuart, FloppyConfig* floppies,
                                     QWidget* parent)
    : QDialog(parent), m_(m), owners_{m, io, tuart, floppies}, form_(*this) {
    setWindowTitle(QStringLiteral("I/O Configure"));
    form_.AfterAction = [this] { Redraw(); };
    auto* top = new QHBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* defaults = bar->addMenu(QStringLiteral("Options"))->addMenu(QStringLiteral("Return To Defaults"));
    const struct { const char* Caption; const char* Name; BoardDefaults Entry; } kDefaults[] = {
        {"FDC16/64", "mnuFDC1664", DefaultsFDC1664}, {"Intellec FDC", "mnuIntellecFDC", DefaultsIntellecFDC},
        {"TUART", "mnuTUART", DefaultsTUART},        {"PRI", "mnuPRI", DefaultsPRI},
        {"MIO", "mnuMIO", DefaultsMIO},              {"4PIO", "mnu4PIO", Defaults4PIO},
    };
    for (const auto& d : kDefaults) {
        // The entry is copied into the lambda because the kDefaults array is gone once the
        // constructor returns.
        defaults->addAction(QString::fromLatin1(d.Caption), this, [this, entry = d.Entry] {
            const int tab = model_.ReturnToDefaults(entry);
            // The model counts tabs from 1 and the widget from 0, so an answer of 3 opens index 2,
            // the MIO - 4PIO page. Zero or less leaves the present page open.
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
    auto* wd = new QGroupBox(QStringLiteral("WD17xx"));
    auto* wv = new QVBoxLayout(wd);
    std::vector<FieldRow> rows = {CaptionRow(QStringLiteral("16"), {fg, 0, 0}),
                                  CaptionRow(QStringLiteral("64"), {fg, 1, 0})};
    // One row of buttons serves two boards whose switch numbers are offset by four. The upper
    // captions number the first eight buttons from 1, and the lower ones start again at 1 from the
    // fifth. Button b = 5 therefore stands under 6 in the "16" row and 2 in the "64" row.
    for (int b = 0; b < kBoardSwitchCount; ++b) {
        if (b < 8) rows.push_back(CaptionRow(QString::number(b + 1), {fg, 0, b + 1}));
        if (b >= 4) rows.push_back(CaptionRow(QString::number(b - 3), {fg, 1, b + 1}));
        // The button holds no state of its own: a press changes the model, and the caption is read
        // back from it.
        rows.push_back({.Name = QStringLiteral("cmdFDCSW%1").arg(b),
                        .Kind = FieldKind::Button,
                        .At = {fg, 2, b + 1},
                        .Text = [this, b] { return std::string(model_.SwitchCaption(b)); },
                        .Press = [this, b] { model_.PressSwitch(b); },
                        .Setup = [b](QWidget& w) {
                            w.setToolTip(QString::fromLatin1(kBoardSwitchTips[b]));
                            w.setMaximumWidth(36);
                        }});
    }
    // Caption and box each span two columns, because the columns are sized for switch buttons at
    // most 36 wide.
    rows.push_back(CaptionRow(QStringLiteral("Serial"), {fg, 3, 0, 1, 2}));
    rows.push_back(Field(Fdc16SerialDev, {fg, 3, 2, 1, 2}));
    rows.push_back(Flag(QStringLiteral("chkWDUseCMDside"), "Use WD1795 Side Select", {wv}, model_.UseWDsideSel));
    rows.push_back(Flag(QStringLiteral("chkWDFLip"), "Invert Data Bus", {wv}, model_.WDFlip));
    // The move leaves rows with unspecified contents, so each later batch assigns or clears the
    // vector before adding to it.
    form_.Add(std::move(rows));
    dv->addWidget(fdc);
    dv->addWidget(wd);
    dv->addStretch(1);
    tabs_->addTab(disk, QStringLiteral("FDC16/64 - WD17xx"));

    // Page 2: TUART and PRI.
    auto* cromemco = new QWidget;
    cromemco->setObjectName(QStringLiteral("frmCromemco"));
    auto* cv = new QVBoxLayout(cromemco);
    auto* tuartBox = new QGroupBox(QStringLiteral("TUART"));
    auto* tg = new QGridLayout(tuartBox);
    auto* pri = new QGroupBox(QStringLiteral("PRI"));
    auto* pg = new QGridLayout(pri);
    rows = {CaptionRow(QStringLiteral("Dev A"), {tg, 0, 1}),     CaptionRow(QStringLiteral("Dev B"), {tg, 0, 2}),
            CaptionRow(QStringLiteral("Serial "), {tg, 1, 0}),   CaptionRow(QStringLiteral("Parallel"), {tg, 2, 0}),
            CaptionRow(QStringLiteral("Sens"), {tg, 3, 0})};
    // Adding ch to the first field of a pair relies on the channel B field directly following
    // channel A in BoardField, as kFieldNames lists them.
    for (int ch = 0; ch < 2; ++ch) {
        rows.push_back(Field(TUARTSerialA + ch, {tg, 1, ch + 1}));
        rows.push_back(Field(TUARTParA + ch, {tg, 2, ch + 1}));
        rows.push_back(Flag(QStringLiteral("chkParPortUsesSens%1").arg(ch), "P", {tg, 3, ch + 1},
                            model_.ParUsesSens[ch]));
    }
    rows.push_back(CaptionRow(QStringLiteral("Dot Matrix"), {pg, 0, 0}));
    rows.push_back(Field(PRIdmDev, {pg, 0, 1}));
    rows.push_back(CaptionRow(QStringLiteral("Full Form"), {pg, 1, 0}));
    // This box has no BoardField behind it, so it gets no Text or Edit callback; Setup writes its
    // content once.
    rows.push_back({.Name = QStringLiteral("txtPRIff"),  // no full-form printer: a fixed "N/A"
                    .Kind = FieldKind::LineEdit,
                    .At = {pg, 1, 1},
                    .Setup = [](QWidget& w) {
                        auto& box = static_cast<QLineEdit&>(w);
                        box.setText(QStringLiteral("N/A"));
                        box.setReadOnly(true);
                        box.setMaximumWidth(48);
                    },
                    .Redraws = false});
    form_.Add(std::move(rows));
    cv->addWidget(tuartBox);
    cv->addWidget(pri);
    cv->addStretch(1);
    tabs_->addTab(cromemco, QStringLiteral("TUART - PRI"));
    // Disabling the group box disables the fields inside it, while the PRI group on the same page
    // stays usable.
    if (tuart == nullptr) tuartBox->setEnabled(false);

    // Page 3: MIO and 4PIO.
    auto* imsai = new QWidget;
    imsai->setObjectName(QStringLiteral("frmImsai"));
    auto* iv = new QVBoxLayout(imsai);
    auto* mio = new QGroupBox(QStringLiteral("MIO"));
    auto* mg = new QGridLayout(mio);
    auto* pio = new QGroupBox(QStringLiteral("4PIO"));
    auto* og = new QGridLayout(pio);
    rows = {CaptionRow(QStringLiteral("Serial"), {mg, 0, 0}), Field(MIOSerialDev, {mg, 0, 1}),
            CaptionRow(QStringLiteral("IN"), {mg, 1, 1}),     CaptionRow(QStringLiteral("OUT"), {mg, 1, 2}),
            CaptionRow(QStringLiteral("P ONE"), {mg, 2, 0}),  CaptionRow(QStringLiteral("P TWO"), {mg, 3, 0}),
            Field(MIOParOneIn, {mg, 2, 1}),                Field(MIOParOneOut, {mg, 2, 2}),
            Field(MIOParTwoIn, {mg, 3, 1}),                Field(MIOParTwoOut, {mg, 3, 2}),
            CaptionRow(QStringLiteral("IN-A"), {og, 0, 1}),   CaptionRow(QStringLiteral("OUT-B"), {og, 0, 2})};
    const char* kRows[] = {"ONE", "TWO", "THREE", "FOUR"};
    // Grid row 0 holds the headings, so unit i sits in row i + 1. The four A fields and the four B
    // fields must each be consecutive in BoardField: i = 2 fills row THREE with txtPIODevA2 and
    // txtPIODevB2.
    for (int i = 0; i < 4; ++i) {
        rows.push_back(CaptionRow(QString::fromLatin1(kRows[i]), {og, i + 1, 0}));
        rows.push_back(Field(PIO1A + i, {og, i + 1, 1}));
        rows.push_back(Field(PIO1B + i, {og, i + 1, 2}));
    }
    form_.Add(std::move(rows));
    iv->addWidget(mio);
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
        // The vector was moved from by the batch before, here the 4PIO rows or the first
        // controller's.
        rows.clear();
        for (int d = 0; d < 4; ++d) {
            rows.push_back(CaptionRow(QStringLiteral("Drive %1").arg(d), {g, d, 0}));
            // Four drive fields follow one another for each controller. Controller 1, drive 2 is 4
            // * 1 + 2 = 6 places past the first field, which is txtIntelFDC1Drive2.
            rows.push_back(Field(Intel0Drive0 + 4 * c + d, {g, d, 1}));
        }
        rows.push_back(Flag(QStringLiteral("chkIntelFDC%1DoubleDensity").arg(c), "Double Density", {g, 4, 0, 1, 2},
                            model_.DoubleDensity[c]));
        form_.Add(std::move(rows));
        nh->addWidget(box);
    }
    nv->addLayout(nh);
    nv->addWidget(new QLabel(QStringLiteral("Choose NDI drives to map to FDC drives 1-16 where 1=A, 16=P")));
    nv->addStretch(1);
    tabs_->addTab(intel, QStringLiteral("Intel"));

    // Page 5: the DSfdc1 options. A click changes the controller's option byte at once;
    // filling the boxes sends no click.
    auto* ds = new QWidget;
    ds->setObjectName(QStringLiteral("frmDSFDC1"));
    auto* sv = new QVBoxLayout(ds);
    auto* rom = new QGroupBox(QStringLiteral("Init ROM"));
    auto* rv = new QVBoxLayout(rom);
    auto* reset = new QGroupBox(QStringLiteral("Reset"));
    auto* ev = new QVBoxLayout(reset);
    // Builds a row whose click skips the OK path. The owners apply the bit and return the
    // resulting option byte, and the model keeps that byte, so the boxes show what the owners
    // reported rather than what was clicked. The explicit return type is needed for the braced
    // list to become a FieldRow.
    auto option = [this](const char* name, const char* caption, QLayout* in, DSfdc1OptionBox bit) -> FieldRow {
        return {.Name = QString::fromLatin1(name),
                .Caption = QString::fromLatin1(caption),
                .Kind = FieldKind::CheckBox,
                .At = {in},
                .Value = [this, bit] { return model_.DSfdc1Box(bit) ? 1 : 0; },
                .Set = [this, bit](int on) { model_.DSfdc1Options = owners_.ClickDSfdc1Box(bit, on != 0); },
                .Redraws = false};
    };
    rows = {option("chkMicroCodeEnable", "uCode enabled", rv, BoxMicroCodeEnable),
            CaptionRow(QStringLiteral("Secondary ROM enable (used for Initialization uCode)"), {rv}),
            option("chkReset126", "Read 0x7E (126)", ev, BoxReset126),
            option("chkBootOnReset", "Boot on Reset", ev, BoxBootOnReset),
            option("chkReset125", "Read 0x7D (125)", ev, BoxReset125),
            CaptionRow(QStringLiteral("(a Reset occurs at startup)"), {ev})};
    form_.Add(std::move(rows));
    sv->addWidget(rom);
    sv->addWidget(reset);
    form_.Add(Wrapped("NOTE-These values are NOT saved due to the possibility of causing the emmulator to Boot "
                      "from DSFDCONE during Reset even if not mapped. ",
                      {sv}));
    sv->addStretch(1);
    tabs_->addTab(ds, QStringLiteral("DSFDCone"));
    // Without floppy controllers there is nothing behind these two tabs.
    tabs_->setTabEnabled(3, floppies != nullptr);
    // The indexes 3 and 4 follow the order of the addTab calls, so moving a page means changing
    // them, along with the tab numbers that ReturnToDefaults gives. Disabling the page also keeps
    // its boxes from being clicked when there is no controller to act on.
    tabs_->setTabEnabled(4, floppies != nullptr);

    auto* buttons = new QVBoxLayout;
    // OK and Save go through validation and may leave the dialog open, while Cancel closes it at
    // once without writing the model back.
    rows = {ButtonRow(QStringLiteral("cmdOK"), QStringLiteral("OK"), {buttons}, [this] { PressOk(); }, false),
            ButtonRow(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), {buttons}, [this] { reject(); }, false),
            ButtonRow(QStringLiteral("cmdSave"), QStringLiteral("Save"), {buttons}, [this] { PressSave(); }, false),
            Wrapped("Select Underlying Generic Devices Values ( 0 - 15 )", {buttons}),
            Wrapped("Save stores these values as the start-up defaults", {buttons})};
    form_.Add(std::move(rows));
    buttons->addStretch(1);
    top->addLayout(buttons);

    // Loading comes before Redraw, because the refresh fills the widgets from the model.
    model_.Load(owners_.Read());
    Redraw();
    KeepDialogPlace(*this, m_.Host, "IOConfig");
}

// Pulls everything from the model, so code that changes it through Model() must call this for the
// widgets to follow.
void BoardConfigDialog::Redraw() { form_.Refresh(); }

// Returns false with a message box shown and nothing written when the model refuses a value. The
// owners are reached only after the whole model has passed, so a bad field cannot leave the
// settings half changed.
bool BoardConfigDialog::ValidateAndApply() {
    std::string message;
    if (!model_.Validate(message)) {
        m_.Host.MessageBox(message, iotexts::kErrorInInput);
        return false;
    }
    // The values are read again instead of starting from blank ones, so whatever Apply leaves
    // alone is written back as it stands now.
    BoardConfigValues v = owners_.Read();
    model_.Apply(v);
    owners_.Write(v);
    return true;
}

void BoardConfigDialog::PressOk() {
    // On a refusal the dialog stays open with the typed text still in the model.
    if (ValidateAndApply()) accept();
}

void BoardConfigDialog::PressSave() {
    if (!ValidateAndApply()) return;
    // Saving comes after the write, since Save takes no values and works from what the owners
    // hold. Values that fail validation are therefore neither applied nor saved.
    owners_.Save();
    accept();
}

}  // namespace navo
