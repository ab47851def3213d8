/*
 * Lays out the breakpoint grid and ties its controls to editor_, which holds the state. A check
 * box click or a typed character goes to the editor first; Show then copies the editor's whole
 * state back, so the controls display what the editor made of the input. Build must create every
 * control before Show runs, because Show goes through all of them. Load fills and places the
 * window, and UnloadWindow saves the placement and reports the closing.
 */
#include "debugger/ui/breakpoint_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/util/ui/text_box_colours.h"

namespace navo {

namespace {

constexpr const char* kSection = "BreakPoints";

// Columns of the grid.
enum Column { kAllPorts, kRowLabel, kEnable, kAddress, kReadEnable, kReadMatch, kReadData, kWriteEnable, kWriteMatch,
              kWriteData };

struct Cell {
    BreakBox Box;
    int Column;
};
struct TextCell {
    BreakText Text;
    int Column;
};

}  // namespace

BreakpointWindow::BreakpointWindow(Machine& m, QWidget* parent) : ConsoleWindow(m.Host, parent), editor_(m) {
    setObjectName(QStringLiteral("formBreak"));
    // Qt deletes the window once it has closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Breakpoints"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    Build();
    // Set after Build, so that a change reported by the editor finds the controls in place.
    editor_.Changed = [this] { Show(); };
}

void BreakpointWindow::Build() {
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    const char* headings[] = {"Enable", "Address/Port", "Read Enable", "Read Match Enable", "Read Data",
                              "Write Enable", "Write Match Enable", "Write Data"};
    for (int i = 0; i < 8; ++i) {
        auto* label = new QLabel(QString::fromLatin1(headings[i]), central);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // Headings are matched to columns by position alone: heading 0 goes to kEnable and heading
        // 7 to kWriteData. Their order must follow the Column enumeration.
        grid->addWidget(label, 1, kEnable + i);
    }
    auto* disableAll = new QPushButton(QStringLiteral("Disable All"), central);
    disableAll->setObjectName(QStringLiteral("cmdDisableAll"));
    grid->addWidget(disableAll, 0, kReadEnable, 1, 2);
    // This handler does not call Show itself; a redraw comes through the editor's Changed
    // callback.
    connect(disableAll, &QPushButton::clicked, this, [this] { editor_.DisableAll(); });

    auto addText = [&](BreakText text, int row, int gridRow, int column, const char* name) {
        auto* box = new QLineEdit(central);
        box->setObjectName(QString::fromLatin1(name) + QString::number(row));
        box->setFixedWidth(64);
        // Show finds the box through this table, so every text kind needs an addText call for each
        // of the four rows.
        texts_[static_cast<std::size_t>(text)][static_cast<std::size_t>(row)] = box;
        grid->addWidget(box, gridRow, column, Qt::AlignCenter);
        // textEdited fires for the user's typing but not for setText, so Show can write to the box
        // without calling back here. The handler captures text and row by value because it
        // outlives Build.
        connect(box, &QLineEdit::textEdited, this,
                [this, text, row](const QString& t) { editor_.SetText(text, row, t.toStdString()); Show(); });
    };
    auto addCheck = [&](BreakBox check, int row, int gridRow, int column, const char* name) {
        auto* box = new QCheckBox(QStringLiteral("*"), central);
        box->setObjectName(QString::fromLatin1(name) + QString::number(row));
        checks_[static_cast<std::size_t>(check)][static_cast<std::size_t>(row)] = box;
        grid->addWidget(box, gridRow, column, Qt::AlignCenter);
        // clicked is raised by the user's action and not by setChecked, so the update in Show does
        // not come back as input.
        connect(box, &QCheckBox::clicked, this, [this, check, row](bool on) {
            editor_.SetChecked(check, row, on);
            Show();
        });
    };
    for (int i = 0; i < 4; ++i) {
        // Row 0 holds the button and row 1 the headings. Break points take rows 2 to 5, data
        // points 6 to 9 and IO points 10 to 13; for i = 3 the rows are 5, 9 and 13.
        const int bp = 2 + i, dp = 6 + i, io = 10 + i;
        grid->addWidget(new QLabel(QStringLiteral("Break Point %1").arg(i), central), bp, kRowLabel);
        grid->addWidget(new QLabel(QStringLiteral("Data Point %1").arg(i), central), dp, kRowLabel);
        grid->addWidget(new QLabel(QStringLiteral("IO Point %1").arg(i), central), io, kRowLabel);
        addCheck(BreakBox::BPE, i, bp, kEnable, "chkBPE");
        addText(BreakText::BreakPoint, i, bp, kAddress, "txtBreakPoint");
        addText(BreakText::DataPoint, i, dp, kAddress, "txtDataPoint");
        addCheck(BreakBox::DRE, i, dp, kReadEnable, "chkDRE");
        addCheck(BreakBox::DRME, i, dp, kReadMatch, "chkDRME");
        addText(BreakText::ReadData, i, dp, kReadData, "txtReadData");
        addCheck(BreakBox::DWE, i, dp, kWriteEnable, "chkDWE");
        addCheck(BreakBox::DWME, i, dp, kWriteMatch, "chkDWME");
        addText(BreakText::WriteData, i, dp, kWriteData, "txtWriteData");
        addText(BreakText::IOPoint, i, io, kAddress, "txtIOPoint");
        addCheck(BreakBox::IORE, i, io, kReadEnable, "chkIORE");
        addCheck(BreakBox::IORME, i, io, kReadMatch, "chkIORME");
        addText(BreakText::IOReadData, i, io, kReadData, "txtIOReadData");
        addCheck(BreakBox::IOWE, i, io, kWriteEnable, "chkIOWE");
        addCheck(BreakBox::IOWME, i, io, kWriteMatch, "chkIOWME");
        addText(BreakText::IOWriteData, i, io, kWriteData, "txtIOWriteData");
    }
    auto* allPorts = new QGroupBox(QStringLiteral("All Ports"), central);
    auto* allLayout = new QVBoxLayout(allPorts);
    inAll_ = new QCheckBox(QStringLiteral("In"), allPorts);
    inAll_->setObjectName(QStringLiteral("chkInAll"));
    outAll_ = new QCheckBox(QStringLiteral("Out"), allPorts);
    outAll_->setObjectName(QStringLiteral("chkOutAll"));
    allLayout->addWidget(inAll_);
    allLayout->addWidget(outAll_);
    // Spans four rows from row 10, beside the IO points. Moving those rows means moving this box
    // too.
    grid->addWidget(allPorts, 10, kAllPorts, 4, 1, Qt::AlignCenter);
    connect(inAll_, &QCheckBox::clicked, this, [this](bool on) { editor_.SetInAll(on); Show(); });
    connect(outAll_, &QCheckBox::clicked, this, [this](bool on) { editor_.SetOutAll(on); Show(); });
    setCentralWidget(central);
}

void BreakpointWindow::Load() {
    editor_.Load();
    Show();
    RestorePlacement(kSection, false);
    // A fixed single border: the grid's own size.
    adjustSize();
    // Minimum and maximum size become equal, so the user cannot resize the window. This comes
    // after the placement is restored, so the grid's size wins.
    setFixedSize(sizeHint());
}

// Copies the model into the controls; it does not make the window visible, which is QWidget's
// show. It can run at any time, as it changes nothing in the editor.
void BreakpointWindow::Show() {
    for (int b = 0; b < kBreakBoxCount; ++b) {
        for (int row = 0; row < 4; ++row) {
            QCheckBox* box = checks_[static_cast<std::size_t>(b)][static_cast<std::size_t>(row)];
            // Keeps the box from sending signals, such as toggled, while the program sets it.
            const QSignalBlocker block(box);
            box->setChecked(editor_.Checked(static_cast<BreakBox>(b), row));
        }
    }
    for (int t = 0; t < kBreakTextCount; ++t) {
        for (int row = 0; row < 4; ++row) {
            QLineEdit* box = texts_[static_cast<std::size_t>(t)][static_cast<std::size_t>(row)];
            const BreakTextBox& model = editor_.Box(static_cast<BreakText>(t), row);
            const QString text = QString::fromStdString(model.Text);
            // setText moves the cursor to the end. Since Show runs after every typed character,
            // writing an unchanged text would throw the cursor out of place when the user types in
            // the middle of a number.
            if (box->text() != text) box->setText(text);
            QPalette p = box->palette();
            p.setColor(QPalette::Text, ColourFromBgr(model.ForeColour));
            p.setColor(QPalette::Base, ColourFromBgr(model.BackColour));
            box->setPalette(p);
            box->setEnabled(model.Enabled);
        }
    }
    // Both blockers last until the function returns and so cover the two calls below.
    const QSignalBlocker blockIn(inAll_), blockOut(outAll_);
    inAll_->setChecked(editor_.InAll());
    outAll_->setChecked(editor_.OutAll());
}

void BreakpointWindow::UnloadWindow() {
    // Saved before closed is emitted, so that a listener finds the placement already stored. The
    // breakpoints themselves are not written here.
    SavePlacement(kSection, false);
    emit closed();
}

}  // namespace navo
