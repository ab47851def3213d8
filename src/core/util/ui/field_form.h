// Binds a dialog's fields to its model through a table: each row names a widget, says
// what kind it is, where it stands in which layout and how it reads and writes the model.
// The form creates the widgets in table order (which is also their tab order), connects
// the user's actions to the model and shows the model again on Refresh.
#pragma once

#include <QString>
#include <QStringList>
#include <qnamespace.h>
#include <functional>
#include <string>
#include <vector>

class QLayout;
class QObject;
class QWidget;

namespace navo {

enum class FieldKind {
    Caption,    // a fixed label
    Label,      // a label showing Text
    LineEdit,   // shows Text; the user's typing goes to Edit
    CheckBox,   // shows Value (0 off, 1 on, 2 grey); a user's click goes to Set
    Toggle,     // a check box whose every change, by a click or by code, goes to Set
    Option,     // a radio button, checked while Value is not 0; a click goes to Set(1)
    Combo,      // Items; shows entry Value; the user's pick (the same entry again too) goes to Set
    EditCombo,  // a Combo whose text can be typed: shows Text, typing goes to Edit
    Button,     // a push button captioned Caption, or Text when given; a click goes to Press
};

// Where a row's widget goes: a grid's cell (with its span and alignment), or the end of
// a box layout with Stretch.
struct FieldPlace {
    QLayout* In = nullptr;  // none leaves the widget out of every layout
    int Row = 0, Column = 0, RowSpan = 1, ColumnSpan = 1;
    Qt::Alignment Align = {};
    int Stretch = 0;
};

// One widget of the form. Which of the model's accessors a kind uses is told at FieldKind;
// the others stay empty.
struct FieldRow {
    QString Name{};  // the widget's object name; none for a caption
    QString Caption{};
    FieldKind Kind = FieldKind::Caption;
    FieldPlace At{};
    std::function<std::string()> Text{};
    std::function<void(const std::string&)> Edit{};
    std::function<int()> Value{};
    std::function<void(int)> Set{};
    std::function<void()> Press{};
    QStringList Items{};                    // a combo's entries
    std::function<void(QWidget&)> Setup{};  // once, after the widget is made (sizes, fonts, tips)
    std::function<void(QWidget&)> Look{};   // after each refresh (colours, enabling, visibility)
    bool Redraws = true;                    // the form's AfterAction runs after the row's action
};

// The usual rows: a fixed label; a command button; a check box (CheckBox or Toggle) over a
// flag of the model, after whose change nothing else is redrawn.
FieldRow CaptionRow(const QString& text, FieldPlace at = {});
FieldRow ButtonRow(const QString& name, const QString& caption, FieldPlace at, std::function<void()> press,
                   bool redraws = true);
FieldRow FlagRow(const QString& name, const QString& caption, FieldPlace at, bool& flag,
                 FieldKind kind = FieldKind::CheckBox);

// Setups for the usual sizes.
std::function<void(QWidget&)> MaxWidth(int pixels);
std::function<void(QWidget&)> FixedWidth(int pixels);

class FieldForm {
public:
    // owner: the context of the widgets' connections (the dialog).
    explicit FieldForm(QObject& owner) : owner_(owner) {}
    FieldForm(const FieldForm&) = delete;
    FieldForm& operator=(const FieldForm&) = delete;

    // Runs after a user's action has reached the model (the dialog's redraw).
    std::function<void()> AfterAction;

    // Makes the row's widget, names it, places it and connects it; returns it.
    QWidget* Add(FieldRow row);
    void Add(std::vector<FieldRow> rows);

    // Shows the model in every bound widget (signals held back), then each row's Look.
    void Refresh() const;

    // The widget of the row named `name`, or nullptr.
    QWidget* Widget(const QString& name) const;

private:
    struct Bound {
        QWidget* Widget;
        FieldRow Row;
    };
    void Connect(std::size_t i);
    void Acted(const FieldRow& row) const;

    QObject& owner_;
    std::vector<Bound> rows_;
};

}  // namespace navo
