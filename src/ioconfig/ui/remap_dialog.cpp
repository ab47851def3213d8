/*
 * Shows the input and output port maps side by side, each with a map chooser, a list of 256 ports,
 * a list of 256 values and its command buttons. Clicks are passed to PortRemapModel with the side
 * they came from, and Redraw then brings both halves up to date. The side constants also index the
 * widget arrays, so menus, buttons and lists can share the same code for both halves. The
 * constructor draws the first state itself, so the caller can go straight to exec().
 */
#include "ioconfig/ui/remap_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/util/number_format.h"
#include "iobus/ui/dialog_place.h"

namespace navo {

// Menu items and buttons that need only a side pass the model's method as a pointer, so the redraw
// after it can't be forgotten.
void RemapDialog::Command(void (PortRemapModel::*command)(int), int side) {
    (model_.*command)(side);
    Redraw();
}

RemapDialog::RemapDialog(PortRouter& router, Platform& host, QWidget* parent) : QDialog(parent), model_(router) {
    setWindowTitle(QStringLiteral("IO Remap"));
    auto* top = new QHBoxLayout(this);
    auto* bar = new QMenuBar(this);
    for (int side : {RemapInput, RemapOutput}) {
        QMenu* menu = bar->addMenu(side == RemapInput ? QStringLiteral("Input") : QStringLiteral("Output"));
        menu->addAction(QStringLiteral("Put All Ports in Map"), this, [this, side] { Command(&PortRemapModel::PutAllInMap, side); });
        QMenu* all = menu->addMenu(side == RemapInput ? QStringLiteral("Map ALL Ports") : QStringLiteral("Map ALL ports"));
        const struct { const char* Caption; uint8_t Code; } kAll[] = {
            {"0x00", IOMapZero}, {"0xFF", IOMapOnes}, {"Unused Port Value", IOMapUnused}};
        for (const auto& item : kAll) {
            // The code is copied into the lambda because kAll is a local table that is gone by the
            // time the item is chosen.
            all->addAction(QString::fromLatin1(item.Caption), this, [this, side, code = item.Code] {
                model_.MapAll(side, code);
                Redraw();
            });
        }
    }
    top->setMenuBar(bar);

    for (int side : {RemapInput, RemapOutput}) {
        auto* frame = new QGroupBox(side == RemapInput ? QStringLiteral("Remap Input") : QStringLiteral("Remap Output"));
        frame->setObjectName(side == RemapInput ? QStringLiteral("frmInput") : QStringLiteral("frameOutput"));
        auto* grid = new QGridLayout(frame);
        maps_[side] = new QComboBox;
        for (int m = 0; m < kIOMapCount; ++m) maps_[side]->addItem(QString::fromStdString(RemapMapItemText(m)));
        connect(maps_[side], &QComboBox::activated, this, [this, side](int index) {
            model_.ChooseMap(side, index);
            Redraw();
        });
        grid->addWidget(maps_[side], 0, 0, 1, 3);
        ports_[side] = new QListWidget;
        values_[side] = new QListWidget;
        // Row numbers are the port and value numbers themselves: row 31 is port 31 on the left and
        // value 31 on the right. Sorting or filtering either list would break the handlers below.
        for (int i = 0; i < 256; ++i) {
            ports_[side]->addItem(QString::fromStdString(model_.LineText(side, i)));
            values_[side]->addItem(QString::fromStdString(HexByte(i)));
        }
        ports_[side]->setMinimumWidth(110);
        values_[side]->setMaximumWidth(60);
        // Raised for keyboard moves as well as clicks, but not when the current row is clicked
        // again. Row -1 means that no row is current and must not reach the model.
        connect(ports_[side], &QListWidget::currentRowChanged, this, [this, side](int row) {
            if (row < 0) return;
            model_.ClickPort(side, row);
            Redraw();
        });
        connect(values_[side], &QListWidget::currentRowChanged, this, [this, side](int row) {
            if (row < 0) return;
            model_.ClickValue(side, row);
            Redraw();
        });
        grid->addWidget(ports_[side], 1, 0);
        auto* buttons = new QVBoxLayout;
        // The input side gets all seven buttons; the output side skips the three marked InputOnly
        // and gets four.
        const struct { const char* Caption; void (PortRemapModel::*Command)(int); bool InputOnly; } kButtons[] = {
            {"Remap", &PortRemapModel::Remap, false},         {"Clear", &PortRemapModel::Clear, false},
            {"Remap All", &PortRemapModel::RemapAll, false},  {"Clear All", &PortRemapModel::ClearAll, false},
            {"0xFF", &PortRemapModel::SetOnes, true},         {"0x00", &PortRemapModel::SetZero, true},
            {"Return Value", &PortRemapModel::ReturnValue, true},
        };
        for (const auto& b : kButtons) {
            if (b.InputOnly && side != RemapInput) continue;
            auto* button = new QPushButton(QString::fromLatin1(b.Caption));
            connect(button, &QPushButton::clicked, this, [this, side, c = b.Command] { Command(c, side); });
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        grid->addLayout(buttons, 1, 1);
        grid->addWidget(values_[side], 1, 2);
        labels_[side] = new QLabel;
        grid->addWidget(labels_[side], 2, 0, 1, 3);
        top->addWidget(frame);
    }

    auto* side = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // The model's Ok comes before accept(), so its work is done when exec() returns. Cancel
        // goes to reject() without a call to the model.
        model_.Ok();
        accept();
    });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    chkSync_ = new QCheckBox(QStringLiteral("Sync"));
    chkSync_->setObjectName(QStringLiteral("chkSync"));
    // Only the flag is stored; ticking the box does not itself bring the two sides into line.
    connect(chkSync_, &QCheckBox::clicked, this, [this](bool on) { model_.Sync = on; });
    auto* note = new QLabel(QStringLiteral("Checking  Sync causes any action to either Input or Output to occur for both"));
    note->setWordWrap(true);
    note->setMaximumWidth(120);
    note->setStyleSheet(QStringLiteral("color: blue"));
    for (QWidget* w : std::initializer_list<QWidget*>{ok, cancel, chkSync_, note}) side->addWidget(w);
    side->addStretch(1);
    top->addLayout(side);
    // Redraw touches the widgets of both sides and the Sync box, so it can run only once all of
    // them exist.
    Redraw();
    KeepDialogPlace(*this, host, "IORemap");
}

// Both sides are redrawn whichever one was used, since with Sync on a command can change the other
// one too.
void RemapDialog::Redraw() {
    for (int side : {RemapInput, RemapOutput}) {
        const PortRemapModel::Side& s = model_.Sides[side];
        {
            // Silences the chooser while its index is set from the model.
            const QSignalBlocker block(maps_[side]);
            maps_[side]->setCurrentIndex(s.Map);
        }
        for (int i = 0; i < 256; ++i) {
            const QString text = QString::fromStdString(model_.LineText(side, i));
            // A redraw checks 2 * 256 = 512 lines, and most commands may change few of them, so
            // only differing items are written. Setting an item's text leaves the current row
            // alone and so does not call ClickPort again.
            if (ports_[side]->item(i)->text() != text) ports_[side]->item(i)->setText(text);
        }
        labels_[side]->setText(QString::fromStdString(s.Label));
        labels_[side]->setAlignment(s.LabelRight ? Qt::AlignRight : Qt::AlignLeft);
    }
    chkSync_->setChecked(model_.Sync);
}

}  // namespace navo
