/*
 * Builds the interrupt window as text boxes laid straight over the strings in model_, and passes
 * menu and button presses to that model. The box rows hold callbacks that read and write one model
 * string each, so there is no second copy of the text in this class. A menu command changes the
 * model first and then calls Redraw, which refreshes the form, the option's tick and the current
 * tab from it. The constructor only builds and wires; ShowInterrupts has to fill the model before
 * the window is worth looking at.
 */
#include "ioconfig/ui/interrupts_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/util/number_format.h"
#include "core/util/ui/field_form.h"
#include "iobus/ui/dialog_place.h"

namespace navo {

namespace {

// Text is black for Valid, green for NotApplicable and red for the other states. An empty box has
// no letters to colour, so Empty also turns the background red; a wrong but non-empty entry shows
// red on white.
void Colour(QLineEdit* box, FieldState s) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, s == FieldState::Valid           ? QColor(Qt::black)
                               : s == FieldState::NotApplicable ? QColor(0, 128, 0)
                                                                : QColor(Qt::red));
    p.setColor(QPalette::Base, s == FieldState::Empty ? QColor(Qt::red) : QColor(Qt::white));
    box->setPalette(p);
}

}  // namespace

// The callbacks keep a reference to `text`, so the string must live as long as the form's row
// does. Callers pass elements of model_'s arrays, which belong to this dialog. `state` is the
// model's rule for that kind of box and is asked again with `index` whenever Look runs, so the
// colour follows the current text.
FieldRow InterruptsDialog::Box(const QString& name, FieldPlace at, std::string& text,
                               FieldState (InterruptConfigModel::*state)(int) const, int index, bool live) {
    return {.Name = name,
            .Kind = FieldKind::LineEdit,
            .At = at,
            .Text = [&text] { return text; },
            .Edit = [&text](const std::string& t) { text = t; },
            .Setup = MaxWidth(56),
            .Look = [this, state, index, live](QWidget& w) {
                // The cast relies on Kind being LineEdit above; the two must be changed together.
                Colour(static_cast<QLineEdit*>(&w), (model_.*state)(index));
                if (live) w.setEnabled(model_.AllowChange);  // the live stubs change only when allowed
            }};
}

InterruptsDialog::InterruptsDialog(InterruptTargets live, Platform& host, ChooseFile chooseFile, QWidget* parent)
    : QDialog(parent), model_(live), host_(host), chooseFile_(std::move(chooseFile)), form_(*this) {
    setWindowTitle(QStringLiteral("Interrupts"));
    // Redraw is the form's hook, so an edit in one row can recolour other rows, and the menu tick
    // and tab follow as well.
    form_.AfterAction = [this] { Redraw(); };
    auto* top = new QHBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QMenu* load = file->addMenu(QStringLiteral("Load"));
    load->addAction(QStringLiteral("Assignments"), this, [this] {
        const std::string path = chooseFile_("Open", "IDA");
        // An empty path means the user cancelled: nothing is loaded, but the tab still moves to
        // the assignments.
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
        // Saving hands over the chooser itself and not a path, so the model decides when the user
        // is asked for a file, or whether to ask at all.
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
    // triggered comes from the user's action and not from setChecked, so Redraw can set the tick
    // without toggling the model again. The model's flag is what counts; the tick is copied from
    // it.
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
    // The model counts tabs from 1 and the widget from 0, so index 2 is stored as Tab 3. Redraw
    // does the reverse. The connection is made before any tab exists, so adding the first one
    // already sets Tab to 1.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { model_.Tab = index + 1; });

    // Tab 1.
    auto* assignments = new QWidget;
    auto* a = new QHBoxLayout(assignments);
    auto* consoles = new QGroupBox(QStringLiteral("Console Devices"));
    auto* cg = new QGridLayout(consoles);
    auto* timers = new QGroupBox(QStringLiteral("Timer Devices"));
    auto* tg = new QGridLayout(timers);
    auto* misc = new QGroupBox(QStringLiteral("Miscellaneous"));
    auto* mg = new QGridLayout(misc);
    // Assignment boxes pass live = false, so AllowChange never disables them.
    auto assignBox = [this](int index, FieldPlace at) {
        return Box(QStringLiteral("txtAssignment%1").arg(index), at, model_.Assignment[index],
                   &InterruptConfigModel::AssignmentState, index, false);
    };
    // Row 0 of the grid holds the headings, so device n sits in row n + 1: device 0 in row 1, and
    // the note under the last device in row kDeviceCount + 1, across the three columns.
    std::vector<FieldRow> rows = {CaptionRow(QStringLiteral("RX"), {cg, 0, 1}),
                                  CaptionRow(QStringLiteral("TX"), {cg, 0, 2})};
    for (int n = 0; n < kDeviceCount; ++n) {
        rows.push_back(CaptionRow(QString::number(n), {cg, n + 1, 0}));
        rows.push_back(assignBox(BoxRx0 + n, {cg, n + 1, 1}));
        rows.push_back(assignBox(BoxTx0 + n, {cg, n + 1, 2}));
    }
    rows.push_back(CaptionRow(QStringLiteral("NOT all Devices can be assigned to N/A\nUse N/A to imply that no "
                                             "interrupt stub is assigned for device"),
                              {cg, kDeviceCount + 1, 0, 1, 3}));
    for (int n = 0; n < kTsTimerCount; ++n) {
        rows.push_back(CaptionRow(QString::number(n), {tg, n, 0}));
        rows.push_back(assignBox(BoxTimer0 + n, {tg, n, 1}));
    }
    // Each caption carries its own box index, so the order on the screen can change without
    // touching the model's numbering.
    const struct { const char* Caption; int Index; } kMisc[] = {
        {"NMI", BoxNmi},           {"WD179x", BoxWD},           {"N Disk Interface", BoxNdi},
        {"TUART SensA", BoxSensA}, {"TUART SensB", BoxSensB},   {"Intel FDC 0", BoxIntelFDC0},
        {"Intel FDC 1", BoxIntelFDC1},
    };
    int row = 0;
    for (const auto& mrow : kMisc) {
        rows.push_back(CaptionRow(QString::fromLatin1(mrow.Caption), {mg, row, 0}));
        // The caption above uses the same row; the increment here moves on only once both cells
        // are placed.
        rows.push_back(assignBox(mrow.Index, {mg, row++, 1}));
    }
    form_.Add(std::move(rows));
    // After the seven entries `row` is 7, an empty row below the last box. Giving it the stretch
    // keeps the boxes together at the top.
    mg->setRowStretch(row, 1);
    a->addWidget(consoles);
    a->addWidget(timers);
    a->addWidget(misc);
    tabs_->addTab(assignments, QStringLiteral("Interrupt Assignments"));

    // Tabs 2 and 3: four columns of sixteen stubs.
    const QString legend = QStringLiteral(
        "Ack Mode 0=Normal, 1=During Int Ack, 2=During RETI, 3=Chained, 4=Chained and Enabled");
    // Both stub pages have the same layout and differ in the arrays, rules and object names they
    // use, and in the letters column, which only the live page has.
    for (int tab : {TabResetSettings, TabCurrent}) {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        const bool live = tab == TabCurrent;
        // The suffix keeps object names apart between the pages: stub 5 is txtVectorR5 on the
        // reset page and txtVector5 on the live one.
        const QString suffix = live ? QString() : QStringLiteral("R");
        // `rows` was moved from by the last Add; clear() brings it back to a known empty state
        // before it is filled again.
        rows.clear();
        for (int s = 0; s < kInterruptStubCount; ++s) {
            // Stubs run down sixteen rows and then start the next block of four grid columns. Stub
            // 37 gives col = 2 * 4 = 8 and r = 5, so its number is in column 8, the vector in 9,
            // the mode in 10 and the letters in 11.
            const int col = (s / 16) * 4, r = s % 16;
            rows.push_back(CaptionRow(QString::fromStdString(HexByte(s)), {grid, r, col}));
            // Both arms of the choice are elements of the model, so the result is a reference to
            // the real string and not to a temporary. Box needs that, because it keeps the
            // reference.
            rows.push_back(Box(QStringLiteral("txtVector%1%2").arg(suffix).arg(s), {grid, r, col + 1},
                               live ? model_.Vector[s] : model_.ResetVector[s],
                               live ? &InterruptConfigModel::VectorState : &InterruptConfigModel::ResetVectorState,
                               s, live));
            rows.push_back(Box(QStringLiteral("txtAckMode%1%2").arg(suffix).arg(s), {grid, r, col + 2},
                               live ? model_.AckMode[s] : model_.ResetAckMode[s],
                               live ? &InterruptConfigModel::AckModeState : &InterruptConfigModel::ResetAckModeState,
                               s, live));
            if (!live) continue;
            // The status letters: a click sets or clears the stub's flags when allowed.
            rows.push_back({.Name = QStringLiteral("lblEPS%1").arg(s),
                            .Kind = FieldKind::Button,
                            .At = {grid, r, col + 3},
                            .Text = [this, s] { return model_.Letters[s]; },
                            .Press = [this, s] { model_.ClickLetters(s); },
                            .Setup = [](QWidget& w) {
                                static_cast<QPushButton&>(w).setFlat(true);
                                w.setMaximumWidth(48);
                            }});
        }
        form_.Add(std::move(rows));
        v->addLayout(grid);
        v->addWidget(new QLabel(legend));
        tabs_->addTab(page, tab == TabResetSettings ? QStringLiteral("Interrupt Reset Settings")
                                                    : QStringLiteral("Current Interrupt Settings and Status"));
    }

    auto* side = new QVBoxLayout;
    auto* note = new QLabel(QStringLiteral("\"Save\" saves both Assignments and Reset Settings into the registry as "
                                           "startup defaults. "));
    note->setWordWrap(true);
    note->setMaximumWidth(120);
    // Cancel goes to reject() without calling the model, and Save leaves the window open; only OK
    // can be held back by the model.
    form_.Add({ButtonRow(QStringLiteral("OKButton"), QStringLiteral("OK"), {side}, [this] { PressOk(); }, false),
               ButtonRow(QStringLiteral("CancelButton"), QStringLiteral("Cancel"), {side}, [this] { reject(); }, false),
               ButtonRow(QStringLiteral("cmdSave"), QStringLiteral("Save"), {side}, [this] { PressSave(); }, false)});
    side->addWidget(note);
    side->addStretch(1);
    top->addLayout(side);
    KeepDialogPlace(*this, host_, "Interrupts");
}

// The model's Tab must be at least 1 here, as Tab 3 becomes index 2. If the index changes,
// currentChanged writes the same Tab back, so the round trip ends there.
void InterruptsDialog::Redraw() {
    form_.Refresh();
    allowChange_->setChecked(model_.AllowChange);
    tabs_->setCurrentIndex(model_.Tab - 1);
}

// Fill comes before Redraw, or the boxes would show the strings from before this opening. exec()
// then blocks until the dialog ends.
void InterruptsDialog::ShowInterrupts() {
    model_.Fill();
    Redraw();
    exec();
}

// When the model's Ok returns false the window stays open with the entries as they are.
void InterruptsDialog::PressOk() {
    if (model_.Ok(host_)) accept();
}

void InterruptsDialog::PressSave() { model_.Save(host_); }

}  // namespace navo
