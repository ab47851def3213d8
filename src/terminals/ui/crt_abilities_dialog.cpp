/*
 * Builds the abilities dialog in code and carries its input to the model. Button presses and edits
 * change model_, and the widgets are then filled from it again: ShowLine rewrites rows of the code
 * lists, ShowDefinitions refreshes the form. In both code lists the row number is the control
 * code, which Associate, Remove and ClearAll depend on, and the current tab decides which table
 * they change. OK closes the dialog only when Apply returns true.
 */
#include "terminals/ui/crt_abilities_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "core/util/ui/field_form.h"
#include "terminals/crt_ability_list.h"
#include "terminals/crt_dialog_texts.h"
#include "terminals/ui/dialog_support.h"

namespace navo {

namespace {

using M = CrtAbilitiesModel;

// The size is set to 9 points whatever the system's fixed font uses. Equal character widths let
// the ruler line up with the example shown right above it.
QFont FixedFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(9);
    return f;
}

// Object names indexed by the value of M::Field, so the order must follow that enum. An entry too
// few would still compile and leave a null pointer at the end.
constexpr std::array<const char*, M::kFieldCount> kFieldNames = {
    "txtGotoSize", "txtGotoSizeXY", "txtGotoOffsetX", "txtGotoOffsetY",
    "txtGotoValueOffsetX", "txtGotoValueOffsetY", "txtColumns", "txtLines"};

}  // namespace

// The widget pointers have no value until the body assigns them, so a handler that uses them must
// not run before that. The code lists' click handlers name lastSelected_ long before it is
// created, which works because they run only on a later click.
CrtAbilitiesDialog::CrtAbilitiesDialog(CrtConsole& console, Platform& host, QWidget* parent)
    : QDialog(parent), model_(console), host_(host), form_(*this) {
    setObjectName(QStringLiteral("DialogCRTAbilities"));
    setWindowTitle(QString::fromLatin1(texts::kAbilitiesCaption));
    const QFont fixedFont = FixedFont();

    auto codeList = [&](const char* name, M::CodeTable table) {
        auto* list = new QListWidget;
        list->setObjectName(QString::fromLatin1(name));
        list->setFont(fixedFont);
        for (int code = 0; code < 256; ++code) {
            // Passing the list to the item appends it, so code 0 lands in row 0 and code 255 in
            // row 255. Sorting or filtering the list would break this match.
            auto* item = new QListWidgetItem(QString::fromStdString(model_.Line(table, code)), list);
            item->setData(Qt::UserRole, model_.Codes(table)[static_cast<std::size_t>(code)]);
        }
        connect(list, &QListWidget::itemClicked, this, [this, list] {
            lastSelected_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            lastSelected_->setText(list->currentItem() ? list->currentItem()->text() : QString());
        });
        return list;
    };
    scc_ = codeList("lstSCC", M::CodeTable::Single);
    ecc_ = codeList("lstECC", M::CodeTable::Escaped);

    // Definitions.
    auto* definitions = new QWidget;
    auto* defLayout = new QVBoxLayout(definitions);
    // A definition field: checked as it is typed, its text coloured by the check.
    auto field = [this](M::Field f, FieldPlace at) -> FieldRow {
        // The row holds functions rather than values, so the text and its colour can be read from
        // the model again after an edit. The name, taken from kFieldNames, is also the widget's
        // object name.
        return {.Name = QString::fromLatin1(kFieldNames[static_cast<std::size_t>(f)]),
                .Kind = FieldKind::LineEdit,
                .At = at,
                .Text = [this, f] { return model_.Text(f); },
                .Edit = [this, f](const std::string& text) { model_.SetText(f, text); },
                .Setup = MaxWidth(60),
                .Look = [this, f](QWidget& w) {
                    // Changes only the text colour in a copy of the widget's palette, so its other
                    // colours stay as they are.
                    QPalette p = w.palette();
                    p.setColor(QPalette::Text, QColor::fromRgb(RgbOfMark(model_.Mark(f))));
                    w.setPalette(p);
                }};
    };
    // A check box whose every change, by a click or by code, sets a flag of the model.
    auto flag = [](const char* name, const char* text, FieldPlace at, bool& on) {
        // The flag is passed by reference to a member of model_. Since model_ is declared before
        // form_, it is destroyed after the form and the reference stays valid for the form's
        // lifetime.
        return FlagRow(QString::fromLatin1(name), QString::fromLatin1(text), at, on, FieldKind::Toggle);
    };
    auto fixedLabel = [fixedFont](const char* name, std::function<std::string()> text, FieldPlace at) -> FieldRow {
        return {.Name = QString::fromLatin1(name),
                .Kind = FieldKind::Label,
                .At = at,
                .Text = std::move(text),
                .Setup = [fixedFont](QWidget& w) { w.setFont(fixedFont); }};
    };
    // An edit of one field can change what other rows show: the ruler and the example are worked
    // out by the model, not typed. Refreshing the whole form keeps them in step.
    form_.AfterAction = [this] { ShowDefinitions(); };

    auto* screenSize = new QGridLayout;
    form_.Add({CaptionRow("Columns", {screenSize, 0, 0}), field(M::Columns, {screenSize, 0, 1}),
               CaptionRow("Lines", {screenSize, 1, 0}), field(M::Lines, {screenSize, 1, 1}),
               CaptionRow("All values Decimal", {screenSize, 0, 2}),
               flag("chkScrollLock", "Scroll Lock", {screenSize, 0, 3}, model_.ScrollLock),
               flag("chkNoWrap", "NoWrap", {screenSize, 1, 3}, model_.NoWrap)});
    screenSize->setColumnStretch(4, 1);
    defLayout->addLayout(screenSize);

    auto* gotoFrame = new QGroupBox(QStringLiteral("Custom Goto"));
    auto* g = new QGridLayout(gotoFrame);
    const struct {
        const char* Caption;
        M::Field Field;
        const char* Note;
    } kGotoRows[] = {
        {"Total Bytes in sequence", M::GotoSize, "Don't count the Escape Byte"},
        {"Number of bytes in X or Y", M::GotoSizeXY, nullptr},
        {"Offset to X component", M::GotoOffsetX, "X =Column"},
        {"Offset to Y component", M::GotoOffsetY, "Y=Line=Row"},
    };
    std::vector<FieldRow> rows;
    // Counts the grid rows as they are filled: the four goto fields take 0 to 3, the value type 4,
    // the value offsets 5, the example 6 and the ruler 7. A caption uses row without advancing it,
    // and the layout placed beside it then does row++.
    int row = 0;
    for (const auto& r : kGotoRows) {
        rows.push_back(CaptionRow(r.Caption, {g, row, 0}));
        rows.push_back(field(r.Field, {g, row, 1}));
        if (r.Note != nullptr) rows.push_back(CaptionRow(r.Note, {g, row, 2, 1, 3}));
        ++row;
    }
    rows.push_back(CaptionRow("Location Value Type", {g, row, 0}));
    auto* typeRow = new QHBoxLayout;
    static constexpr std::array<const char*, 4> kTypes = {"Binary", "Decimal", "Hex", "Octal"};
    for (int t = 0; t < 4; ++t) {
        // The loop index is at once the model's value type, the suffix of the object name and the
        // button's id below. Octal, for example, is type 3, named optXYtype3. Reordering kTypes
        // would change which type a caption selects.
        rows.push_back({.Name = QStringLiteral("optXYtype") + QString::number(t),
                        .Caption = QString::fromLatin1(kTypes[static_cast<std::size_t>(t)]),
                        .Kind = FieldKind::Option,
                        .At = {typeRow},
                        .Value = [this, t] { return model_.ValueType() == t ? 1 : 0; },
                        .Set = [this, t](int) { model_.SelectValueType(t); }});
    }
    form_.Add(std::move(rows));
    // The options are looked up by name, so this has to come after form_.Add has created them. The
    // cast relies on FieldKind::Option giving a QRadioButton.
    auto* typeGroup = new QButtonGroup(this);
    for (int t = 0; t < 4; ++t) {
        auto* option = form_.Widget(QStringLiteral("optXYtype") + QString::number(t));
        typeGroup->addButton(static_cast<QRadioButton*>(option), t);
    }
    typeRow->addStretch();
    g->addLayout(typeRow, row++, 1, 1, 4);
    auto* offsets = new QHBoxLayout;
    form_.Add({CaptionRow("Value Offset for", {g, row, 0}), CaptionRow("X", {offsets}),
               field(M::GotoValueOffsetX, {offsets}), CaptionRow("Y", {offsets}), field(M::GotoValueOffsetY, {offsets}),
               CaptionRow("All values Decimal", {offsets})});
    offsets->addStretch();
    g->addLayout(offsets, row++, 1, 1, 4);
    form_.Add(fixedLabel("lblExample", [this] { return model_.Example(); }, {g, row++, 1, 1, 4}));
    form_.Add(fixedLabel("lblRuler", [this] { return model_.Ruler(); }, {g, row++, 1, 1, 4}));
    g->setColumnStretch(4, 1);
    defLayout->addWidget(gotoFrame);
    defLayout->addStretch();

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tbsOptions"));
    tabs_->addTab(scc_, QStringLiteral("Single Control Codes"));
    tabs_->addTab(ecc_, QStringLiteral("Escaped Control Codes"));
    tabs_->addTab(definitions, QStringLiteral("Definitions"));

    // The buttons and the abilities list beside the code lists.
    fixed_ = new QWidget;
    fixed_->setObjectName(QStringLiteral("picFixed"));
    auto* fixedLayout = new QHBoxLayout(fixed_);
    fixedLayout->setContentsMargins(0, 0, 0, 0);
    // TabChanged hides this panel on the Definitions tab. Keeping its place in the layout stops
    // the tabs from widening into the gap and shrinking back.
    QSizePolicy keepPlace = fixed_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    fixed_->setSizePolicy(keepPlace);
    auto button = [](const char* name, const char* text, QLayout* in, std::function<void()> press) {
        FieldRow row = ButtonRow(QString::fromLatin1(name), QString::fromLatin1(text), {in}, std::move(press), false);
        // Push buttons in a QDialog are auto-default, so Enter in a line edit could press one of
        // them. Turning that off keeps Enter from applying or closing by accident.
        row.Setup = [](QWidget& w) { static_cast<QPushButton&>(w).setAutoDefault(false); };
        return row;
    };
    auto* fixedButtons = new QVBoxLayout;
    form_.Add({button("cmdAdd", "Associate <------------", fixedButtons, [this] { Associate(); }),
               button("cmdRemove", "Remove", fixedButtons, [this] { Remove(); }),
               button("cmdRemoveAll", "Clear All", fixedButtons, [this] { ClearAll(); })});
    fixedButtons->addStretch();
    fixedLayout->addLayout(fixedButtons);
    abilities_ = new QListWidget;
    abilities_->setObjectName(QStringLiteral("lstAbilities"));
    abilities_->setFont(fixedFont);
    for (const AbilityItem& a : AbilityList()) {
        // The name is passed with its length, so it need not end in a null character. The
        // ability's code goes into the item's user data, where Associate reads it back.
        auto* item = new QListWidgetItem(QString::fromLatin1(a.Name.data(), static_cast<qsizetype>(a.Name.size())),
                                         abilities_);
        item->setData(Qt::UserRole, a.Code);
    }
    // One label serves all the lists. Text from the abilities list stands at the right and text
    // from a code list at the left, matching the sides the lists are on.
    connect(abilities_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        lastSelected_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lastSelected_->setText(item->text());
    });
    fixedLayout->addWidget(abilities_);

    auto* side = new QVBoxLayout;
    form_.Add({button("cmdOK", "OK", side,
                      [this] {
                          // When Apply returns false the dialog stays open with the entries as
                          // they are, so the user can correct them.
                          if (Apply()) accept();
                      }),
               button("cmdCancel", "Cancel", side, [this] { reject(); }),
               button("cmdApply", "Apply", side, [this] { Apply(); })});
    side->addStretch();

    lastSelected_ = new QLabel;
    lastSelected_->setObjectName(QStringLiteral("lblLastSelected"));
    lastSelected_->setFont(fixedFont);
    auto* top = new QHBoxLayout;
    top->addWidget(tabs_, 1);
    top->addWidget(fixed_, 1);
    top->addLayout(side);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lastSelected_);

    // The fields as the definition holds them; each edit is checked as it is typed.
    ShowDefinitions();
    // Connected only now because adding the first tab to an empty QTabWidget already emits
    // currentChanged, and TabChanged needs fixed_ and lastSelected_ to exist.
    connect(tabs_, &QTabWidget::currentChanged, this, &CrtAbilitiesDialog::TabChanged);
    installEventFilter(this);
    // Key events go to the focused child first, so the filter sits on each child as well as on the
    // dialog. Widgets created after this loop would not be covered.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    setFixedSize(900, 480);
    RestoreDialogPlace(*this, host_, texts::kAbilitiesSection);
}

CrtAbilitiesDialog::~CrtAbilitiesDialog() = default;

void CrtAbilitiesDialog::ShowDefinitions() { form_.Refresh(); }

// Gives null on the Definitions tab, which makes Associate, Remove and ClearAll do nothing there.
QListWidget* CrtAbilitiesDialog::VisibleCodeList() const {
    return tabs_->currentIndex() == 0 ? scc_ : tabs_->currentIndex() == 1 ? ecc_ : nullptr;
}

// Answers Escaped for every tab but the first, Definitions included, so the result means something
// only after VisibleCodeList has returned a list.
M::CodeTable CrtAbilitiesDialog::VisibleTable() const {
    return tabs_->currentIndex() == 0 ? M::CodeTable::Single : M::CodeTable::Escaped;
}

// The list must be the visible one, because the table is taken from the current tab and not from
// the list. The code must lie in 0 to 255, as it also picks the row.
void CrtAbilitiesDialog::ShowLine(QListWidget* list, int code) {
    QListWidgetItem* item = list->item(code);
    item->setData(Qt::UserRole, model_.Codes(VisibleTable())[static_cast<std::size_t>(code)]);
    item->setText(QString::fromStdString(model_.Line(VisibleTable(), code)));
}

// Needs a current row in both lists and otherwise returns without a change. With row 7 current on
// the first tab, the selected ability's code goes to entry 7 of the single-code table.
void CrtAbilitiesDialog::Associate() {
    QListWidget* list = VisibleCodeList();
    if (list == nullptr || list->currentRow() < 0 || abilities_->currentItem() == nullptr) return;
    model_.Associate(VisibleTable(), list->currentRow(), abilities_->currentItem()->data(Qt::UserRole).toInt());
    ShowLine(list, list->currentRow());
    lastSelected_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lastSelected_->setText(list->currentItem()->text());
}

void CrtAbilitiesDialog::Remove() {
    QListWidget* list = VisibleCodeList();
    if (list == nullptr || list->currentRow() < 0) return;
    model_.Remove(VisibleTable(), list->currentRow());
    // The row is rewritten before the label copies its text; the other way round the label would
    // show the old association.
    ShowLine(list, list->currentRow());
    lastSelected_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lastSelected_->setText(list->currentItem()->text());
}

void CrtAbilitiesDialog::ClearAll() {
    QListWidget* list = VisibleCodeList();
    if (list == nullptr) return;
    model_.ClearAll(VisibleTable());
    // Rewrites all 256 rows in place instead of refilling the list, so the current row survives
    // and the label can show its new text. With no current row the label becomes empty.
    for (int code = 0; code < 256; ++code) ShowLine(list, code);
    lastSelected_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lastSelected_->setText(list->currentItem() ? list->currentItem()->text() : QString());
}

bool CrtAbilitiesDialog::Apply() { return model_.Apply(host_); }

// Empties the label because its text came from the tab just left. Tab 2 is Definitions, where
// associating has no code list to work on.
void CrtAbilitiesDialog::TabChanged(int index) {
    lastSelected_->clear();
    fixed_->setVisible(index != 2);
    fixed_->setEnabled(index != 2);
}

bool CrtAbilitiesDialog::eventFilter(QObject* watched, QEvent* event) {
    // When Ctrl+Tab has switched the tab the result is true, which stops the event before the
    // focused widget sees it.
    return NextTabOnCtrlTab(*tabs_, event) || QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing the window all pass through here, so the position is saved
// however the dialog ends.
void CrtAbilitiesDialog::done(int result) {
    SaveDialogPlace(*this, host_, texts::kAbilitiesSection, true);
    QDialog::done(result);
}

// The result of exec is not needed: edits take effect through Apply, which OK runs before it
// closes the dialog.
void EditCrtAbilities(CrtConsole& console, Platform& host, QWidget* parent) {
    CrtAbilitiesDialog dialog(console, host, parent);
    dialog.exec();
}

}  // namespace navo
