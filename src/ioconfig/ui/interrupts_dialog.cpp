#include "ioconfig/ui/interrupts_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include "core/util/number_format.h"
#include "iobus/ui/dialog_place.h"

namespace navo {

namespace {

void Colour(QLineEdit* box, FieldState s) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, s == FieldState::Valid           ? QColor(Qt::black)
                               : s == FieldState::NotApplicable ? QColor(0, 128, 0)
                                                                : QColor(Qt::red));
    p.setColor(QPalette::Base, s == FieldState::Empty ? QColor(Qt::red) : QColor(Qt::white));
    box->setPalette(p);
}

void SetText(QLineEdit* box, const std::string& text) {
    if (box->text().toStdString() != text) box->setText(QString::fromStdString(text));
}

}  // namespace

QLineEdit* InterruptsDialog::Box(const std::string& text, std::function<void(const std::string&)> edit) {
    auto* box = new QLineEdit(QString::fromStdString(text));
    box->setMaximumWidth(56);
    connect(box, &QLineEdit::textEdited, this, [this, edit = std::move(edit)](const QString& t) {
        edit(t.toStdString());
        Redraw();
    });
    return box;
}

InterruptsDialog::InterruptsDialog(InterruptTargets live, Platform& host, ChooseFile chooseFile, QWidget* parent)
    : QDialog(parent), model_(live), host_(host), chooseFile_(std::move(chooseFile)) {
    setWindowTitle(QStringLiteral("Interrupts"));
    KeepDialogPlace(*this, host_, "Interrupts");
    auto* top = new QHBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QMenu* load = file->addMenu(QStringLiteral("Load"));
    load->addAction(QStringLiteral("Assignments"), this, [this] {
        const std::string path = chooseFile_("Open", "IDA");
        if (!path.empty()) model_.LoadAssignments(host_, path);
        model_.Tab = TabAssignments;
        Redraw();
    })->setObjectName(QStringLiteral("mnuLoadAssignments"));
    load->addAction(QStringLiteral("Reset Settings"), this, [this] {
        const std::string path = chooseFile_("Open", "IRS");
        if (!path.empty()) model_.LoadResetSettings(host_, path);
        model_.Tab = TabResetSettings;
        Redraw();
    })->setObjectName(QStringLiteral("mnuLoadResetSettings"));
    file->addSeparator();
    QMenu* save = file->addMenu(QStringLiteral("Save"));
    save->addAction(QStringLiteral("Assignments"), this, [this] {
        model_.SaveAssignmentsToFile(host_, [this] { return chooseFile_("Save", "IDA"); });
        Redraw();
    })->setObjectName(QStringLiteral("mnuSaveAssignments"));
    save->addAction(QStringLiteral("Reset Settings"), this, [this] {
        model_.SaveResetSettingsToFile(host_, [this] { return chooseFile_("Save", "IRS"); });
        Redraw();
    })->setObjectName(QStringLiteral("mnuSaveResetSettings"));
    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    allowChange_ = options->addAction(QStringLiteral("Allow Change Current Settings"));
    allowChange_->setObjectName(QStringLiteral("mnuAllowChange"));
    allowChange_->setCheckable(true);
    connect(allowChange_, &QAction::triggered, this, [this] {
        model_.ToggleAllowChange();
        Redraw();
    });
    QMenu* defaults = options->addMenu(QStringLiteral("Return to Defaults"));
    defaults->addAction(QStringLiteral("Assignments"), this, [this] {
        model_.ReturnAssignmentsToDefaults();
        Redraw();
    })->setObjectName(QStringLiteral("mnuReturnAssignmentsToDefaults"));
    defaults->addAction(QStringLiteral("Reset Settings"), this, [this] {
        model_.ReturnResetSettingsToDefaults();
        Redraw();
    })->setObjectName(QStringLiteral("mnuReturnResetSettingsToDefaults"));
    top->setMenuBar(bar);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tsMain"));
    top->addWidget(tabs_, 1);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { model_.Tab = index + 1; });

    // Tab 1.
    auto* assignments = new QWidget;
    auto* a = new QHBoxLayout(assignments);
    auto* consoles = new QGroupBox(QStringLiteral("Console Devices"));
    auto* cg = new QGridLayout(consoles);
    cg->addWidget(new QLabel(QStringLiteral("RX")), 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("TX")), 0, 2);
    auto assignBox = [this](int index) {
        assignment_[index] = Box("", [this, index](const std::string& t) { model_.Assignment[index] = t; });
        assignment_[index]->setObjectName(QStringLiteral("txtAssignment%1").arg(index));
        return assignment_[index];
    };
    for (int n = 0; n < kDeviceCount; ++n) {
        cg->addWidget(new QLabel(QString::number(n)), n + 1, 0);
        cg->addWidget(assignBox(BoxRx0 + n), n + 1, 1);
        cg->addWidget(assignBox(BoxTx0 + n), n + 1, 2);
    }
    cg->addWidget(new QLabel(QStringLiteral("NOT all Devices can be assigned to N/A\nUse N/A to imply that no "
                                            "interrupt stub is assigned for device")),
                  kDeviceCount + 1, 0, 1, 3);
    a->addWidget(consoles);
    auto* timers = new QGroupBox(QStringLiteral("Timer Devices"));
    auto* tg = new QGridLayout(timers);
    for (int n = 0; n < kTsTimerCount; ++n) {
        tg->addWidget(new QLabel(QString::number(n)), n, 0);
        tg->addWidget(assignBox(BoxTimer0 + n), n, 1);
    }
    a->addWidget(timers);
    auto* misc = new QGroupBox(QStringLiteral("Miscellaneous"));
    auto* mg = new QGridLayout(misc);
    const struct { const char* Caption; int Index; } kMisc[] = {
        {"NMI", BoxNmi},           {"WD179x", BoxWD},           {"N Disk Interface", BoxNdi},
        {"TUART SensA", BoxSensA}, {"TUART SensB", BoxSensB},   {"Intel FDC 0", BoxIntelFDC0},
        {"Intel FDC 1", BoxIntelFDC1},
    };
    int row = 0;
    for (const auto& mrow : kMisc) {
        mg->addWidget(new QLabel(QString::fromLatin1(mrow.Caption)), row, 0);
        mg->addWidget(assignBox(mrow.Index), row++, 1);
    }
    mg->setRowStretch(row, 1);
    a->addWidget(misc);
    tabs_->addTab(assignments, QStringLiteral("Interrupt Assignments"));

    // Tabs 2 and 3: four columns of sixteen stubs.
    const QString legend = QStringLiteral(
        "Ack Mode 0=Normal, 1=During Int Ack, 2=During RETI, 3=Chained, 4=Chained and Enabled");
    for (int tab : {TabResetSettings, TabCurrent}) {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        for (int s = 0; s < kInterruptStubCount; ++s) {
            const int col = (s / 16) * 4, r = s % 16;
            grid->addWidget(new QLabel(QString::fromStdString(HexByte(s))), r, col);
            if (tab == TabResetSettings) {
                resetVector_[s] = Box("", [this, s](const std::string& t) { model_.ResetVector[s] = t; });
                resetAck_[s] = Box("", [this, s](const std::string& t) { model_.ResetAckMode[s] = t; });
                resetVector_[s]->setObjectName(QStringLiteral("txtVectorR%1").arg(s));
                resetAck_[s]->setObjectName(QStringLiteral("txtAckModeR%1").arg(s));
                grid->addWidget(resetVector_[s], r, col + 1);
                grid->addWidget(resetAck_[s], r, col + 2);
            } else {
                vector_[s] = Box("", [this, s](const std::string& t) { model_.Vector[s] = t; });
                ack_[s] = Box("", [this, s](const std::string& t) { model_.AckMode[s] = t; });
                vector_[s]->setObjectName(QStringLiteral("txtVector%1").arg(s));
                ack_[s]->setObjectName(QStringLiteral("txtAckMode%1").arg(s));
                letters_[s] = new QPushButton;
                letters_[s]->setObjectName(QStringLiteral("lblEPS%1").arg(s));
                letters_[s]->setFlat(true);
                letters_[s]->setMaximumWidth(48);
                connect(letters_[s], &QPushButton::clicked, this, [this, s] {
                    model_.ClickLetters(s);
                    Redraw();
                });
                grid->addWidget(vector_[s], r, col + 1);
                grid->addWidget(ack_[s], r, col + 2);
                grid->addWidget(letters_[s], r, col + 3);
            }
        }
        v->addLayout(grid);
        v->addWidget(new QLabel(legend));
        tabs_->addTab(page, tab == TabResetSettings ? QStringLiteral("Interrupt Reset Settings")
                                                    : QStringLiteral("Current Interrupt Settings and Status"));
    }

    auto* side = new QVBoxLayout;
    const struct { const char* Caption; const char* Name; } kButtons[] = {
        {"OK", "OKButton"}, {"Cancel", "CancelButton"}, {"Save", "cmdSave"}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.Caption));
        button->setObjectName(QString::fromLatin1(b.Name));
        side->addWidget(button);
        if (b.Caption[0] == 'O') connect(button, &QPushButton::clicked, this, &InterruptsDialog::PressOk);
        else if (b.Caption[0] == 'C') connect(button, &QPushButton::clicked, this, &QDialog::reject);
        else connect(button, &QPushButton::clicked, this, &InterruptsDialog::PressSave);
    }
    auto* note = new QLabel(QStringLiteral("\"Save\" saves both Assignments and Reset Settings into the registry as "
                                           "startup defaults. "));
    note->setWordWrap(true);
    note->setMaximumWidth(120);
    side->addWidget(note);
    side->addStretch(1);
    top->addLayout(side);
}

void InterruptsDialog::Redraw() {
    for (int b = 0; b < kAssignmentBoxCount; ++b) {
        SetText(assignment_[b], model_.Assignment[b]);
        Colour(assignment_[b], model_.AssignmentState(b));
    }
    for (int s = 0; s < kInterruptStubCount; ++s) {
        SetText(resetVector_[s], model_.ResetVector[s]);
        SetText(resetAck_[s], model_.ResetAckMode[s]);
        SetText(vector_[s], model_.Vector[s]);
        SetText(ack_[s], model_.AckMode[s]);
        Colour(resetVector_[s], model_.ResetVectorState(s));
        Colour(resetAck_[s], model_.ResetAckModeState(s));
        Colour(vector_[s], model_.VectorState(s));
        Colour(ack_[s], model_.AckModeState(s));
        vector_[s]->setEnabled(model_.AllowChange);
        ack_[s]->setEnabled(model_.AllowChange);
        letters_[s]->setText(QString::fromStdString(model_.Letters[s]));
    }
    allowChange_->setChecked(model_.AllowChange);
    tabs_->setCurrentIndex(model_.Tab - 1);
}

void InterruptsDialog::ShowInterrupts() {
    model_.Fill();
    Redraw();
    exec();
}

void InterruptsDialog::PressOk() {
    if (model_.Ok(host_)) accept();
}

void InterruptsDialog::PressSave() { model_.Save(host_); }

}  // namespace navo
