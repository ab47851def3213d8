/*
 * Builds the tabs of key fields from one routine and keeps them in step with the model. Each field
 * is known by the index the model gives for its table, row and modifiers, and that index ties
 * together the widget, its text and its mark. Typing goes to the model at once and the mark is
 * coloured again; the model in turn fills the fields when the dialog opens. OK and Apply hand over
 * to the model, which reports whether the entries were taken.
 */
#include "terminals/ui/key_definitions_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "terminals/char_table.h"
#include "terminals/crt_dialog_texts.h"
#include "terminals/ui/dialog_support.h"

namespace navo {

namespace {

// The index is a sum of bits: Shift 1, Control 2, Alt 4. "Control Shift" is 3 and "Control Alt" is
// 6, the same numbering ModifierIndexOf gives for a key press, so the order must not change.
constexpr std::array<const char*, kModifierCount> kHeadings = {
    "Normal", "Shift", "Control", "Control Shift", "Alt", "Alt Shift", "Control Alt", "Control Alt Shift"};
// Labels are found by row number alone, so their order has to be that of the rows in the model's
// table.
constexpr std::array<const char*, kNavigateKeyRows> kNavigateRows = {"Pg Up", "Pg Down", "End",   "Home", "Left",
                                                                    "Up",    "Right",   "Down", "Back", "Tab"};
constexpr std::array<const char*, kEditKeyRows> kEditRows = {"Insert", "Delete"};

QString TextOf(const std::string& bytes) {
    const std::u16string text = TextOfBytes(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::string BytesOf(const QString& text) {
    return BytesOfText(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

QFont FieldFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(9);
    return f;
}

}  // namespace

KeyDefinitionsDialog::KeyDefinitionsDialog(CrtDefinition& definition, Platform& host, QWidget* parent)
    : QDialog(parent), model_(definition), host_(host) {
    setObjectName(QStringLiteral("DialogCRTOptions"));
    setWindowTitle(QString::fromLatin1(texts::kKeysCaption));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tbsOptions"));
    const QFont font = FieldFont();

    // One tab: row labels at the left, headings of modifiers `firstMod` to `lastMod`.
    auto addTab = [&](const char* caption, KeyTable table, int rows, auto rowLabel, int firstMod, int lastMod) {
        // The page is named before it is added, so the count is its own index: "picOptions0" for
        // the first tab.
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("picOptions") + QString::number(tabs_->count()));
        auto* grid = new QGridLayout(page);
        for (int m = firstMod; m <= lastMod; ++m) {
            auto* h = new QLabel(QString::fromLatin1(kHeadings[static_cast<std::size_t>(m)]), page);
            h->setAlignment(Qt::AlignCenter);
            // Row 0 holds the headings and column 0 the row labels. On a tab that starts at
            // modifier 4, modifier 5 stands in column 1 + 5 - 4 = 2.
            grid->addWidget(h, 0, 1 + m - firstMod);
        }
        for (int r = 0; r < rows; ++r) {
            auto* l = new QLabel(rowLabel(r), page);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(l, 1 + r, 0);
            for (int m = firstMod; m <= lastMod; ++m) {
                const int f = KeyDefinitionsModel::FieldIndex(table, r, m);
                auto* edit = new QLineEdit(page);
                edit->setObjectName(QStringLiteral("key%1").arg(f));
                edit->setFont(font);
                edit->setFixedWidth(86);
                edit->installEventFilter(this);
                if (!KeyDefinitionsModel::FieldEnabled(f)) {
                    // A field the model does not allow stays in the grid, grey and locked, so rows
                    // and columns remain complete.
                    edit->setEnabled(false);
                    QPalette p = edit->palette();
                    p.setColor(QPalette::Disabled, QPalette::Base, QColor(200, 200, 200));
                    edit->setPalette(p);
                }
                connect(edit, &QLineEdit::textChanged, this, [this, f](const QString& text) {
                    // textChanged is also sent when the program sets a text. Without this test,
                    // filling the fields would send the model's own strings back to it as edits.
                    if (filling_) return;
                    model_.Edit(f, BytesOf(text));
                    ShowMark(f);
                });
                grid->addWidget(edit, 1 + r, 1 + m - firstMod);
                fields_[static_cast<std::size_t>(f)] = edit;
            }
        }
        // The first empty row and column take all spare space, so the two rows of "Edit Keys" stay
        // together at the top instead of spreading over the height of the tallest tab.
        grid->setRowStretch(rows + 1, 1);
        grid->setColumnStretch(lastMod - firstMod + 2, 1);
        tabs_->addTab(page, QString::fromLatin1(caption));
    };
    auto fixed = [](const auto& names) { return [&names](int r) { return QString::fromLatin1(names[r]); }; };
    auto fKey = [](int r) { return QStringLiteral("F") + QString::number(r + 1); };
    addTab("Navigate Keys", KeyTable::Navigate, kNavigateKeyRows, fixed(kNavigateRows), 0, 7);
    addTab("Edit Keys", KeyTable::Edit, kEditKeyRows, fixed(kEditRows), 0, 7);
    // The function keys are split over two tabs with the same caption, the first without Alt and
    // the second with it. Together they cover modifiers 0 to 7 without overlap.
    addTab("Function Keys", KeyTable::Function, KeyDefinitionsModel::kShownFunctionRows, fKey, 0, 3);
    addTab("Function Keys", KeyTable::Function, KeyDefinitionsModel::kShownFunctionRows, fKey, 4, 7);
    // The filter sits on the strip, its bar, the fields and the buttons, because a key press goes
    // to the widget that has the focus.
    tabs_->installEventFilter(this);
    tabs_->tabBar()->installEventFilter(this);

    auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Otherwise Enter in a field would press a button and could close the dialog.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    QPushButton* ok = button("OK", "cmdOK");
    QPushButton* cancel = button("Cancel", "cmdCancel");
    QPushButton* apply = button("Apply", "cmdApply");
    connect(ok, &QPushButton::clicked, this, [this] {
        // If the model refuses, the dialog stays open with the entries as typed.
        if (model_.Ok(host_)) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &KeyDefinitionsDialog::Apply);
    auto* side = new QVBoxLayout;
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addWidget(apply);
    side->addStretch();
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(tabs_);
    outer->addLayout(side);
    // Taken once all tabs and buttons are in the layout; a size fixed earlier would be too small.
    setFixedSize(sizeHint());

    ShowKeyStrings();
    RestoreDialogPlace(*this, host_, texts::kKeysSection);
}

KeyDefinitionsDialog::~KeyDefinitionsDialog() = default;

void KeyDefinitionsDialog::ShowKeyStrings() {
    // The model prepares its strings first, then the fields copy them with filling_ set, so the
    // edit handler stays quiet until the loop is done.
    model_.ShowKeyStrings();
    filling_ = true;
    for (int f = 0; f < KeyDefinitionsModel::kFieldCount; ++f) {
        fields_[static_cast<std::size_t>(f)]->setText(TextOf(model_.Text(f)));
        ShowMark(f);
    }
    filling_ = false;
}

void KeyDefinitionsDialog::ShowMark(int field) {
    QLineEdit* edit = fields_[static_cast<std::size_t>(field)];
    QPalette p = edit->palette();
    // Setting the role without a colour group changes it for enabled and disabled fields alike.
    // The palette is the field's own, so the grey ground of a locked field is kept.
    p.setColor(QPalette::Text, QColor::fromRgb(RgbOfMark(model_.Mark(field))));
    edit->setPalette(p);
}

void KeyDefinitionsDialog::Apply() {
    // After a refusal the marks stay as they are. After success all are read again, since applying
    // may change the mark of any field, not just the last one edited.
    if (!model_.Apply(host_)) return;
    for (int f = 0; f < KeyDefinitionsModel::kFieldCount; ++f) ShowMark(f);
}

bool KeyDefinitionsDialog::eventFilter(QObject* watched, QEvent* event) {
    return NextTabOnCtrlTab(*tabs_, event) || QDialog::eventFilter(watched, event);
}

// OK, Cancel, Escape and the close box all end here, so the place is saved however the dialog is
// left, and before it is hidden.
void KeyDefinitionsDialog::done(int result) {
    SaveDialogPlace(*this, host_, texts::kKeysSection, true);
    QDialog::done(result);
}

// The model works on the console's own definition, not on a copy, and the call returns when the
// dialog is closed.
void EditCrtKeyDefinitions(CrtConsole& console, Platform& host, QWidget* parent) {
    KeyDefinitionsDialog dialog(console.Definition(), host, parent);
    dialog.exec();
}

}  // namespace navo
