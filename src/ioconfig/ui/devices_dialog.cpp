/*
 * Shows a grid with a row for each device and a column for each kind of console, where the six
 * boxes of a row act as one choice. A click goes to the model, and Redraw then sets the boxes
 * again from the model's rows, so the boxes are never the source of the state. OK and Apply first
 * let the model check the CRT count, and a refusal leaves the dialog as it was.
 */
#include "ioconfig/ui/devices_dialog.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/util/ui/top_most_window.h"
#include "iobus/ui/dialog_place.h"

namespace navo {

namespace {
constexpr std::array<const char*, 6> kHeadings = {"   CRT", " TTY", "COM", "NET", "Printer", "Spooler"};
// Parallel to kHeadings and kConsoleKindColumns: one column index selects the heading, the object
// name and the kind, so reorder all three together.
constexpr std::array<const char*, 6> kNames = {"chkCRT", "chkTTY", "chkSerial", "chkNET", "chkPrinter", "chkSpooler"};
const char* RowTag(int device) {
    switch (device) {
        case 0: return "TTY";
        case 1: return "CRT";
        case 8: return "LPT";
        case 14: return "SERA";
        case 15: return "SERB";
        default: return "";
    }
}
}  // namespace

DevicesDialog::DevicesDialog(Machine& m, IoSystem& io, int maxCrts, QWidget* parent)
    : QDialog(parent), model_(m, io, maxCrts), host_(m.Host) {
    setWindowTitle(QStringLiteral("I/O Devices"));
    SetTopMost(this);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    grid->addWidget(new QLabel(QStringLiteral("Device")), 0, 1);
    for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(QString::fromLatin1(kHeadings[c])), 0, c + 2);
    grid->addWidget(new QLabel(QStringLiteral("Properties")), 0, 8);
    // Grid row 0 holds the headings, so device n sits in row n + 1.
    for (int n = 0; n < kDeviceCount; ++n) {
        const QString blue = n >= 8 ? QStringLiteral("color: blue") : QString();
        grid->addWidget(new QLabel(QString::fromLatin1(RowTag(n))), n + 1, 0);
        auto* number = new QLabel(QString::number(n));
        number->setStyleSheet(blue);
        grid->addWidget(number, n + 1, 1);
        for (int c = 0; c < 6; ++c) {
            auto* box = new QCheckBox(QStringLiteral("*"));
            box->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(kNames[c])).arg(n));
            box->setStyleSheet(blue);
            // The clicked signal comes from the user and not from setChecked, so the Redraw inside
            // the handler does not call it again.
            connect(box, &QCheckBox::clicked, this, [this, n, c](bool on) {
                model_.ClickKind(n, kConsoleKindColumns[c], on);
                Redraw();
            });
            boxes_[n][c] = box;
            grid->addWidget(box, n + 1, c + 2);
        }
        auto* props = new QPushButton;
        props->setObjectName(QStringLiteral("cmdIOProps%1").arg(n));
        props->setMaximumSize(24, 16);
        connect(props, &QPushButton::clicked, this, [this, n] { model_.Properties(n); });
        grid->addWidget(props, n + 1, 8);
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* apply = new QPushButton(QStringLiteral("Apply"));
    apply->setObjectName(QStringLiteral("cmdApply"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &DevicesDialog::PressOk);
    connect(apply, &QPushButton::clicked, this, &DevicesDialog::PressApply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {ok, apply, cancel}) buttons->addWidget(b);
    top->addLayout(buttons);
    Redraw();
    KeepDialogPlace(*this, host_, "Consoles");
}

void DevicesDialog::Redraw() {
    // A box is ticked when its column's kind equals the row's, which clears the previous box after
    // a new choice. A row whose kind has no column shows none ticked.
    for (int n = 0; n < kDeviceCount; ++n)
        for (int c = 0; c < 6; ++c) boxes_[n][c]->setChecked(model_.Rows[n] == kConsoleKindColumns[c]);
}

// Blocks until the dialog finishes and returns its result code. QDialog::exec would return as soon
// as the dialog is hidden, and PressApply hides it for a while; this loop waits for the finished
// signal instead.
int DevicesDialog::Run() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
    return result();
}

void DevicesDialog::PressOk() {
    if (!model_.CheckCRTCount(host_)) return;
    // Hidden only after the count has passed, so a refused choice can be corrected. The accept
    // below still emits finished and ends Run.
    hide();
    model_.Ok(host_);
    accept();
}

void DevicesDialog::PressApply() {
    if (!model_.CheckCRTCount(host_)) return;
    // Out of the way while the chosen windows open, then back above them.
    const bool shown = isVisible();
    // The visibility is noted first, so a dialog that was not on screen is not brought up by
    // Apply.
    hide();
    model_.Apply(host_);
    if (shown) {
        show();
        raise();
        activateWindow();
    }
    // Shows the rows as the model holds them after Apply.
    Redraw();
}

}  // namespace navo
