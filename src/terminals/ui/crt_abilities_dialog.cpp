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

#include "terminals/crt_ability_list.h"
#include "terminals/crt_dialog_texts.h"
#include "terminals/ui/dialog_support.h"

namespace navo {

namespace {

using M = CrtAbilitiesModel;

QFont FixedFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(9);
    return f;
}

constexpr std::array<const char*, M::kFieldCount> kFieldNames = {
    "txtGotoSize", "txtGotoSizeXY", "txtGotoOffsetX", "txtGotoOffsetY",
    "txtGotoValueOffsetX", "txtGotoValueOffsetY", "txtColumns", "txtLines"};

}  // namespace

CrtAbilitiesDialog::CrtAbilitiesDialog(CrtConsole& console, Platform& host, QWidget* parent)
    : QDialog(parent), model_(console), host_(host) {
    setObjectName(QStringLiteral("DialogCRTAbilities"));
    setWindowTitle(QString::fromLatin1(texts::kAbilitiesCaption));
    const QFont fixedFont = FixedFont();

    auto codeList = [&](const char* name, M::CodeTable table) {
        auto* list = new QListWidget;
        list->setObjectName(QString::fromLatin1(name));
        list->setFont(fixedFont);
        for (int code = 0; code < 256; ++code) {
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
    auto field = [&](M::Field f) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(kFieldNames[static_cast<std::size_t>(f)]));
        edit->setMaximumWidth(60);
        fields_[static_cast<std::size_t>(f)] = edit;
        return edit;
    };
    auto* screenSize = new QGridLayout;
    screenSize->addWidget(new QLabel(QStringLiteral("Columns")), 0, 0);
    screenSize->addWidget(field(M::Columns), 0, 1);
    screenSize->addWidget(new QLabel(QStringLiteral("Lines")), 1, 0);
    screenSize->addWidget(field(M::Lines), 1, 1);
    screenSize->addWidget(new QLabel(QStringLiteral("All values Decimal")), 0, 2);
    scrollLock_ = new QCheckBox(QStringLiteral("Scroll Lock"));
    scrollLock_->setObjectName(QStringLiteral("chkScrollLock"));
    noWrap_ = new QCheckBox(QStringLiteral("NoWrap"));
    noWrap_->setObjectName(QStringLiteral("chkNoWrap"));
    screenSize->addWidget(scrollLock_, 0, 3);
    screenSize->addWidget(noWrap_, 1, 3);
    screenSize->setColumnStretch(4, 1);
    defLayout->addLayout(screenSize);

    auto* gotoFrame = new QGroupBox(QStringLiteral("Custom Goto"));
    auto* g = new QGridLayout(gotoFrame);
    int row = 0;
    auto gotoRow = [&](const char* caption, M::Field f, const char* note) {
        g->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        g->addWidget(field(f), row, 1);
        if (note != nullptr) g->addWidget(new QLabel(QString::fromLatin1(note)), row, 2, 1, 3);
        ++row;
    };
    gotoRow("Total Bytes in sequence", M::GotoSize, "Don't count the Escape Byte");
    gotoRow("Number of bytes in X or Y", M::GotoSizeXY, nullptr);
    gotoRow("Offset to X component", M::GotoOffsetX, "X =Column");
    gotoRow("Offset to Y component", M::GotoOffsetY, "Y=Line=Row");
    g->addWidget(new QLabel(QStringLiteral("Location Value Type")), row, 0);
    auto* typeGroup = new QButtonGroup(this);
    auto* typeRow = new QHBoxLayout;
    static constexpr std::array<const char*, 4> kTypes = {"Binary", "Decimal", "Hex", "Octal"};
    for (int t = 0; t < 4; ++t) {
        auto* b = new QRadioButton(QString::fromLatin1(kTypes[static_cast<std::size_t>(t)]));
        b->setObjectName(QStringLiteral("optXYtype") + QString::number(t));
        typeGroup->addButton(b, t);
        typeRow->addWidget(b);
        types_[static_cast<std::size_t>(t)] = b;
    }
    typeRow->addStretch();
    g->addLayout(typeRow, row++, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Value Offset for")), row, 0);
    auto* offsets = new QHBoxLayout;
    offsets->addWidget(new QLabel(QStringLiteral("X")));
    offsets->addWidget(field(M::GotoValueOffsetX));
    offsets->addWidget(new QLabel(QStringLiteral("Y")));
    offsets->addWidget(field(M::GotoValueOffsetY));
    offsets->addWidget(new QLabel(QStringLiteral("All values Decimal")));
    offsets->addStretch();
    g->addLayout(offsets, row++, 1, 1, 4);
    example_ = new QLabel;
    example_->setObjectName(QStringLiteral("lblExample"));
    ruler_ = new QLabel;
    ruler_->setObjectName(QStringLiteral("lblRuler"));
    for (QLabel* l : {example_, ruler_}) l->setFont(fixedFont);
    g->addWidget(example_, row++, 1, 1, 4);
    g->addWidget(ruler_, row++, 1, 1, 4);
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
    QSizePolicy keepPlace = fixed_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    fixed_->setSizePolicy(keepPlace);
    auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = button("Associate <------------", "cmdAdd");
    QPushButton* remove = button("Remove", "cmdRemove");
    QPushButton* removeAll = button("Clear All", "cmdRemoveAll");
    connect(add, &QPushButton::clicked, this, &CrtAbilitiesDialog::Associate);
    connect(remove, &QPushButton::clicked, this, &CrtAbilitiesDialog::Remove);
    connect(removeAll, &QPushButton::clicked, this, &CrtAbilitiesDialog::ClearAll);
    auto* fixedButtons = new QVBoxLayout;
    fixedButtons->addWidget(add);
    fixedButtons->addWidget(remove);
    fixedButtons->addWidget(removeAll);
    fixedButtons->addStretch();
    fixedLayout->addLayout(fixedButtons);
    abilities_ = new QListWidget;
    abilities_->setObjectName(QStringLiteral("lstAbilities"));
    abilities_->setFont(fixedFont);
    for (const AbilityItem& a : AbilityList()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(a.Name.data(), static_cast<qsizetype>(a.Name.size())),
                                         abilities_);
        item->setData(Qt::UserRole, a.Code);
    }
    connect(abilities_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        lastSelected_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lastSelected_->setText(item->text());
    });
    fixedLayout->addWidget(abilities_);

    QPushButton* ok = button("OK", "cmdOK");
    QPushButton* cancel = button("Cancel", "cmdCancel");
    QPushButton* apply = button("Apply", "cmdApply");
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Apply()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &CrtAbilitiesDialog::Apply);
    auto* side = new QVBoxLayout;
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addWidget(apply);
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
    for (int f = 0; f < M::kFieldCount; ++f) {
        connect(fields_[static_cast<std::size_t>(f)], &QLineEdit::textEdited, this, [this, f](const QString& text) {
            model_.SetText(static_cast<M::Field>(f), text.toStdString());
            ShowDefinitions();
        });
    }
    connect(typeGroup, &QButtonGroup::idClicked, this, [this](int t) {
        model_.SelectValueType(t);
        ShowDefinitions();
    });
    connect(scrollLock_, &QCheckBox::toggled, this, [this](bool on) { model_.ScrollLock = on; });
    connect(noWrap_, &QCheckBox::toggled, this, [this](bool on) { model_.NoWrap = on; });
    connect(tabs_, &QTabWidget::currentChanged, this, &CrtAbilitiesDialog::TabChanged);
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    setFixedSize(900, 480);
    RestoreDialogPlace(*this, host_, texts::kAbilitiesSection);
}

CrtAbilitiesDialog::~CrtAbilitiesDialog() = default;

void CrtAbilitiesDialog::ShowDefinitions() {
    for (int f = 0; f < M::kFieldCount; ++f) {
        QLineEdit* edit = fields_[static_cast<std::size_t>(f)];
        const QString text = QString::fromStdString(model_.Text(static_cast<M::Field>(f)));
        if (edit->text() != text) edit->setText(text);
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, QColor::fromRgb(RgbOfMark(model_.Mark(static_cast<M::Field>(f)))));
        edit->setPalette(p);
    }
    const int type = model_.ValueType();
    for (int t = 0; t < 4; ++t) types_[static_cast<std::size_t>(t)]->setChecked(t == type);
    scrollLock_->setChecked(model_.ScrollLock);
    noWrap_->setChecked(model_.NoWrap);
    example_->setText(QString::fromStdString(model_.Example()));
    ruler_->setText(QString::fromStdString(model_.Ruler()));
}

QListWidget* CrtAbilitiesDialog::VisibleCodeList() const {
    return tabs_->currentIndex() == 0 ? scc_ : tabs_->currentIndex() == 1 ? ecc_ : nullptr;
}

M::CodeTable CrtAbilitiesDialog::VisibleTable() const {
    return tabs_->currentIndex() == 0 ? M::CodeTable::Single : M::CodeTable::Escaped;
}

void CrtAbilitiesDialog::ShowLine(QListWidget* list, int code) {
    QListWidgetItem* item = list->item(code);
    item->setData(Qt::UserRole, model_.Codes(VisibleTable())[static_cast<std::size_t>(code)]);
    item->setText(QString::fromStdString(model_.Line(VisibleTable(), code)));
}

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
    ShowLine(list, list->currentRow());
    lastSelected_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lastSelected_->setText(list->currentItem()->text());
}

void CrtAbilitiesDialog::ClearAll() {
    QListWidget* list = VisibleCodeList();
    if (list == nullptr) return;
    model_.ClearAll(VisibleTable());
    for (int code = 0; code < 256; ++code) ShowLine(list, code);
    lastSelected_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lastSelected_->setText(list->currentItem() ? list->currentItem()->text() : QString());
}

bool CrtAbilitiesDialog::Apply() { return model_.Apply(host_); }

void CrtAbilitiesDialog::TabChanged(int index) {
    lastSelected_->clear();
    fixed_->setVisible(index != 2);
    fixed_->setEnabled(index != 2);
}

bool CrtAbilitiesDialog::eventFilter(QObject* watched, QEvent* event) {
    return NextTabOnCtrlTab(*tabs_, event) || QDialog::eventFilter(watched, event);
}

void CrtAbilitiesDialog::done(int result) {
    SaveDialogPlace(*this, host_, texts::kAbilitiesSection, true);
    QDialog::done(result);
}

void EditCrtAbilities(CrtConsole& console, Platform& host, QWidget* parent) {
    CrtAbilitiesDialog dialog(console, host, parent);
    dialog.exec();
}

}  // namespace navo
