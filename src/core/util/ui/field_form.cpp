/*
 * Turns table rows into live widgets and carries values both ways between them and the model. Add
 * makes a row's widget, stores the pair in rows_ and connects it; from then on a user's action
 * runs the row's Edit, Set or Press and after that, where the row redraws, AfterAction. Refresh
 * goes the other way, reading Text and Value back into the widgets with their signals blocked, so
 * that showing the model does not write to it. AfterAction is the natural place to call Refresh
 * from, which closes the circle without a loop.
 */
#include "core/util/ui/field_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace navo {

FieldRow CaptionRow(const QString& text, FieldPlace at) { return {.Caption = text, .At = at}; }

FieldRow ButtonRow(const QString& name, const QString& caption, FieldPlace at, std::function<void()> press,
                   bool redraws) {
    return {.Name = name, .Caption = caption, .Kind = FieldKind::Button, .At = at, .Press = std::move(press),
            .Redraws = redraws};
}

// Both accessors hold a reference to `flag`, so the flag must outlive the form. Value gives 0 or 1
// and so never the grey state.
FieldRow FlagRow(const QString& name, const QString& caption, FieldPlace at, bool& flag, FieldKind kind) {
    return {.Name = name,
            .Caption = caption,
            .Kind = kind,
            .At = at,
            .Value = [&flag] { return flag ? 1 : 0; },
            .Set = [&flag](int on) { flag = on != 0; },
            .Redraws = false};
}

// Meant for a row's Setup, which Add runs once; the width is captured by value.
std::function<void(QWidget&)> MaxWidth(int pixels) {
    return [pixels](QWidget& w) { w.setMaximumWidth(pixels); };
}

std::function<void(QWidget&)> FixedWidth(int pixels) {
    return [pixels](QWidget& w) { w.setFixedWidth(pixels); };
}

namespace {

// The widget is made without a parent; the layout it is placed in gives it one. A row with no
// layout leaves that to whoever takes the pointer from Add.
QWidget* Make(const FieldRow& row) {
    switch (row.Kind) {
        case FieldKind::Caption: return new QLabel(row.Caption);
        case FieldKind::Label: return new QLabel;
        case FieldKind::LineEdit: return new QLineEdit;
        case FieldKind::CheckBox:
        case FieldKind::Toggle: return new QCheckBox(row.Caption);
        case FieldKind::Option: return new QRadioButton(row.Caption);
        case FieldKind::Combo:
        case FieldKind::EditCombo: {
            auto* combo = new QComboBox;
            combo->setEditable(row.Kind == FieldKind::EditCombo);
            combo->setInsertPolicy(QComboBox::NoInsert);  // a typed text is not a new entry
            combo->addItems(row.Items);
            return combo;
        }
        case FieldKind::Button: return new QPushButton(row.Caption);
    }
    return nullptr;
}

// A grid is tried first, then a box. With no layout, or one of another type, both casts give null
// and the widget stays unplaced.
void Place(QWidget* w, const FieldPlace& at) {
    if (auto* grid = qobject_cast<QGridLayout*>(at.In))
        grid->addWidget(w, at.Row, at.Column, at.RowSpan, at.ColumnSpan, at.Align);
    else if (auto* box = qobject_cast<QBoxLayout*>(at.In))
        box->addWidget(w, at.Stretch, at.Align);
}

// Writes the model's value into the widget. An accessor left empty leaves the widget as it is:
// calling an empty std::function would throw, so `text` is called only after row.Text is tested.
void Show(QWidget* w, const FieldRow& row) {
    const auto text = [&] { return QString::fromStdString(row.Text()); };
    switch (row.Kind) {
        case FieldKind::Caption: break;
        case FieldKind::Label:
            if (row.Text) static_cast<QLabel*>(w)->setText(text());
            break;
        case FieldKind::LineEdit:
            if (row.Text) {
                auto* box = static_cast<QLineEdit*>(w);
                const QString t = text();
                if (box->text() != t) box->setText(t);  // an unchanged text keeps the cursor
            }
            break;
        case FieldKind::CheckBox:
        case FieldKind::Toggle:
            if (row.Value) {
                auto* box = static_cast<QCheckBox*>(w);
                const int v = row.Value();
                // The third state is allowed only while the model is grey, so a user cannot click
                // a plain box into grey. A click on a grey box checks it, which reaches Set as 1;
                // the next refresh with Value 1 then takes the third state away.
                box->setTristate(v == 2);
                box->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            }
            break;
        case FieldKind::Option:
            // Qt ignores unchecking the checked button of an exclusive group: that one goes off
            // when the row whose Value is not 0 is checked.
            if (row.Value) static_cast<QRadioButton*>(w)->setChecked(row.Value() != 0);
            break;
        case FieldKind::Combo:
            if (row.Value) static_cast<QComboBox*>(w)->setCurrentIndex(row.Value());
            break;
        case FieldKind::EditCombo:
            if (row.Text) {
                auto* combo = static_cast<QComboBox*>(w);
                const QString t = text();
                if (combo->currentText() != t) combo->setEditText(t);
            }
            break;
        case FieldKind::Button:
            if (row.Text) static_cast<QPushButton*>(w)->setText(text());
            break;
    }
}

}  // namespace

// Setup runs before Connect, so what it changes in the widget reaches no handler of the row. Make,
// the name, Setup and Place all read `row` before it is moved into the table.
QWidget* FieldForm::Add(FieldRow row) {
    QWidget* w = Make(row);
    if (!row.Name.isEmpty()) w->setObjectName(row.Name);
    if (row.Setup) row.Setup(*w);
    Place(w, row.At);
    rows_.push_back({w, std::move(row)});
    // The row must be in rows_ by now, since Connect and its handlers look it up there.
    Connect(rows_.size() - 1);
    return w;
}

void FieldForm::Add(std::vector<FieldRow> rows) {
    for (FieldRow& row : rows) Add(std::move(row));
}

// The handlers also hold `this`, while the connections end with owner_ or the widget, not with the
// form: the form has to be there as long as the user can act on its widgets.
void FieldForm::Connect(std::size_t i) {
    // The handlers find their row by index: the table grows while it is built.
    const Bound& b = rows_[i];
    auto edit = [this, i](const QString& t) {
        const FieldRow& row = rows_[i].Row;
        if (row.Edit) row.Edit(t.toStdString());
        Acted(row);
    };
    auto set = [this, i](int value) {
        const FieldRow& row = rows_[i].Row;
        if (row.Set) row.Set(value);
        Acted(row);
    };
    switch (b.Row.Kind) {
        case FieldKind::Caption:
        case FieldKind::Label: break;
        case FieldKind::LineEdit:
            // textEdited comes from typing only, not from setText, so a refresh does not reach
            // Edit.
            QObject::connect(static_cast<QLineEdit*>(b.Widget), &QLineEdit::textEdited, &owner_, edit);
            break;
        case FieldKind::CheckBox:
            QObject::connect(static_cast<QCheckBox*>(b.Widget), &QCheckBox::clicked, &owner_,
                             [set](bool on) { set(on ? 1 : 0); });
            break;
        case FieldKind::Toggle:
            QObject::connect(static_cast<QCheckBox*>(b.Widget), &QCheckBox::toggled, &owner_,
                             [set](bool on) { set(on ? 1 : 0); });
            break;
        case FieldKind::Option:
            QObject::connect(static_cast<QRadioButton*>(b.Widget), &QRadioButton::clicked, &owner_, [set] { set(1); });
            break;
        case FieldKind::EditCombo:
            // The blocker in Refresh covers the combo but not its inner line edit; textEdited,
            // which setEditText does not emit, keeps a refresh from reaching Edit here too.
            // Falling through gives the row both ways in: typing goes to Edit, a pick goes to Set
            // with the entry's index.
            QObject::connect(static_cast<QComboBox*>(b.Widget)->lineEdit(), &QLineEdit::textEdited, &owner_, edit);
            [[fallthrough]];
        case FieldKind::Combo:
            // Activated: a pick by the user, the same entry again included.
            QObject::connect(static_cast<QComboBox*>(b.Widget), &QComboBox::activated, &owner_, set);
            break;
        case FieldKind::Button:
            QObject::connect(static_cast<QPushButton*>(b.Widget), &QPushButton::clicked, &owner_, [this, i] {
                const FieldRow& row = rows_[i].Row;
                if (row.Press) row.Press();
                Acted(row);
            });
            break;
    }
}

// AfterAction is read at the time of the action, so it may be assigned after the rows are added;
// while it is empty nothing is redrawn.
void FieldForm::Acted(const FieldRow& row) const {
    if (row.Redraws && AfterAction) AfterAction();
}

void FieldForm::Refresh() const {
    for (const Bound& b : rows_) {
        // Needed above all for Toggle, whose toggled signal also fires on changes by code:
        // unblocked, showing the model would call Set and AfterAction. The block lasts through
        // Look as well.
        const QSignalBlocker block(b.Widget);
        Show(b.Widget, b.Row);
        if (b.Row.Look) b.Row.Look(*b.Widget);
    }
}

QWidget* FieldForm::Widget(const QString& name) const {
    // Unnamed rows are stored with an empty name, so without this test an empty `name` would find
    // the first of them. Of two rows with the same name the earlier is returned.
    if (name.isEmpty()) return nullptr;
    for (const Bound& b : rows_)
        if (b.Row.Name == name) return b.Widget;
    return nullptr;
}

}  // namespace navo
