// The field form: rows become named widgets in their cells, in table order; the user's
// actions reach the model and the redraw; a refresh shows the model without echoing it back.
#include "core/util/ui/field_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace navo {
namespace {

// A model with one value of each sort, and a log of what reached it.
struct Model {
    std::string Text = "abc";
    // Check holds 0 for clear, 1 for checked and 2 for partly checked, which is not the order of
    // Qt::CheckState, where partly is 1 and checked is 2. Index starts at 1 so that a combo
    // showing "one" must have taken it from the model and not from its own first entry.
    int Check = 0, Index = 1, Option = 0;
    bool Flag = false;
    int Presses = 0, Redraws = 0, Looks = 0;
    // Holds one name=value entry for each Edit or Set call of the fixture's rows, in call order,
    // so a comparison covers the sequence as well as the values.
    std::vector<std::string> Log;
};

// Sets up one form over the model that a test can drive from both ends: change the model and call
// Refresh, or act on a widget and read Log, Presses and Redraws. The rows' Edit and Set callbacks
// only log and leave the model's values alone, so after a user action widget and model differ
// until the next Refresh.
class FieldFormTest : public ::testing::Test {
protected:
    FieldFormTest() {
        form.AfterAction = [this] { ++model.Redraws; };
        // The inner lambda copies this and the pointer, so it stays valid after this local is
        // gone; the pointers passed in are string literals, which last for the whole run.
        auto log = [this](const char* what) {
            return [this, what](const std::string& t) { model.Log.push_back(std::string(what) + "=" + t); };
        };
        auto set = [this](const char* what) {
            return [this, what](int v) { model.Log.push_back(std::string(what) + "=" + std::to_string(v)); };
        };
        form.Add({CaptionRow(QStringLiteral("Name"), {grid, 0, 0}),
                  {.Name = "edit",
                   .Kind = FieldKind::LineEdit,
                   .At = {grid, 0, 1, 1, 2},
                   .Text = [this] { return model.Text; },
                   .Edit = log("edit"),
                   .Look = [this](QWidget& w) { w.setEnabled(++model.Looks > 0 && model.Check != 2); }},
                  {.Name = "check",
                   .Caption = "Check",
                   .Kind = FieldKind::CheckBox,
                   .At = {grid, 1, 0},
                   .Value = [this] { return model.Check; },
                   .Set = set("check")},
                  {.Name = "flag",
                   .Caption = "Flag",
                   .Kind = FieldKind::Toggle,
                   .At = {grid, 1, 1},
                   .Value = [this] { return model.Flag ? 1 : 0; },
                   .Set = set("flag"),
                   .Redraws = false},
                  {.Name = "combo",
                   .Kind = FieldKind::Combo,
                   .At = {grid, 2, 0},
                   .Value = [this] { return model.Index; },
                   .Set = set("combo"),
                   .Items = {"zero", "one", "two"}},
                  {.Name = "size",
                   .Kind = FieldKind::EditCombo,
                   .At = {grid, 2, 1},
                   .Text = [this] { return model.Text; },
                   .Edit = log("size"),
                   .Set = set("size"),
                   .Items = {"128", "256"}},
                  {.Name = "option",
                   .Caption = "Option",
                   .Kind = FieldKind::Option,
                   .At = {box},
                   .Value = [this] { return model.Option; },
                   .Set = set("option")},
                  {.Name = "label", .Kind = FieldKind::Label, .At = {box}, .Text = [this] { return model.Text; }},
                  ButtonRow("press", "Press", {box, 0, 0, 1, 1, {}, 1}, [this] { ++model.Presses; }, false),
                  {.Name = "letters",
                   .Kind = FieldKind::Button,
                   .At = {box},
                   .Text = [this] { return model.Text + "!"; },
                   .Press = [this] { ++model.Presses; }}});
        form.Refresh();
    }
    // An unknown name and a widget of another type both end as null here; the failure is recorded
    // with the name, and the test goes on with the null pointer.
    template <class W>
    W* Get(const char* name) {
        auto* w = qobject_cast<W*>(form.Widget(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Declared ahead of dialog and form, and so destroyed after them, because the rows' callbacks
    // use it.
    Model model;
    QDialog dialog;
    // The dialog's layout owns the two the rows go in.
    QVBoxLayout* top = new QVBoxLayout(&dialog);
    QGridLayout* grid = Owned(new QGridLayout);
    QVBoxLayout* box = Owned(new QVBoxLayout);
    FieldForm form{dialog};

private:
    // Hands the layout to top and returns it, so it can be used in a member initializer. Members
    // are initialized in declaration order, so top has to stay above grid and box.
    template <class L>
    L* Owned(L* layout) {
        top->addLayout(layout);
        return layout;
    }
};

TEST_F(FieldFormTest, RowsAreNamedWidgetsInTheirCellsInTableOrder) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(Get<QLineEdit>("edit")), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ((std::array{row, column, rowSpan, columnSpan}), (std::array{0, 1, 1, 2}));
    EXPECT_EQ(qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget())->text(), "Name");
    EXPECT_EQ(Get<QCheckBox>("check")->text(), "Check");
    EXPECT_EQ(box->stretch(box->indexOf(Get<QPushButton>("press"))), 1);
    EXPECT_FALSE(Get<QComboBox>("combo")->isEditable());
    EXPECT_TRUE(Get<QComboBox>("size")->isEditable());
    EXPECT_EQ(form.Widget(QString()), nullptr) << "captions have no name";
    EXPECT_EQ(form.Widget("missing"), nullptr);

    // The tab order is the table's.
    QStringList order;
    // The focus chain is a ring, so the walk ends when it is back at the dialog. Widgets without a
    // name, such as the caption's label, are passed over.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
        if (!w->objectName().isEmpty()) order << w->objectName();
    EXPECT_EQ(order, (QStringList{"edit", "check", "flag", "combo", "size", "option", "label", "press", "letters"}));
}

TEST_F(FieldFormTest, RefreshShowsTheModelWithoutEchoingItBack) {
    EXPECT_EQ(Get<QLineEdit>("edit")->text(), "abc");
    EXPECT_EQ(Get<QComboBox>("combo")->currentText(), "one");
    EXPECT_EQ(Get<QComboBox>("size")->currentText(), "abc");
    EXPECT_EQ(Get<QLabel>("label")->text(), "abc");
    EXPECT_EQ(Get<QPushButton>("letters")->text(), "abc!");
    EXPECT_EQ(Get<QPushButton>("press")->text(), "Press") << "no Text: the caption stays";
    EXPECT_EQ(model.Looks, 1);

    model.Check = 2;
    model.Flag = true;
    model.Option = 1;
    model.Index = 2;
    model.Text = "xyz";
    // The edit row's Look raises Looks from 1 to 2 and, with Check now 2, disables the box.
    form.Refresh();
    EXPECT_EQ(Get<QCheckBox>("check")->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(Get<QCheckBox>("check")->isTristate());
    EXPECT_TRUE(Get<QCheckBox>("flag")->isChecked());
    EXPECT_TRUE(Get<QRadioButton>("option")->isChecked());
    EXPECT_EQ(Get<QComboBox>("combo")->currentIndex(), 2);
    EXPECT_EQ(Get<QLineEdit>("edit")->text(), "xyz");
    EXPECT_FALSE(Get<QLineEdit>("edit")->isEnabled()) << "each row's Look runs after its value";
    EXPECT_EQ(model.Looks, 2);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(model.Log.empty()) << model.Log.front();
    EXPECT_EQ(model.Redraws, 0);

    // A box whose text is the model's already keeps its cursor.
    auto* edit = Get<QLineEdit>("edit");
    // QLineEdit::setText moves the cursor to the end, here 3, so a cursor still at 1 shows that
    // Refresh did not set the same text again.
    edit->setCursorPosition(1);
    form.Refresh();
    EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(FieldFormTest, UserActionsReachTheModelAndTheRedraw) {
    auto* edit = Get<QLineEdit>("edit");
    // With abc selected, the typed q replaces it and the log gets edit=q, not edit=abcq.
    edit->selectAll();
    QTest::keyClicks(edit, "q");
    Get<QCheckBox>("check")->click();
    Get<QRadioButton>("option")->click();
    emit Get<QComboBox>("combo")->activated(1);  // the same entry again counts
    // An editable combo reports in two ways: typing passes the whole text to Edit, giving
    // size=abc7, and picking an entry passes its index to Set, giving size=0.
    QTest::keyClicks(Get<QComboBox>("size")->lineEdit(), "7");
    emit Get<QComboBox>("size")->activated(0);
    Get<QPushButton>("letters")->click();
    EXPECT_EQ(model.Log, (std::vector<std::string>{"edit=q", "check=1", "option=1", "combo=1", "size=abc7", "size=0"}));
    EXPECT_EQ(model.Presses, 1);
    // One each for edit, check, option, combo and letters, and two for size.
    EXPECT_EQ(model.Redraws, 7);

    // Rows that do not redraw: the toggle (set by code as well) and the command button.
    model.Log.clear();
    // A Toggle row also reports changes made by code, so this logs flag=1, and the click that
    // follows unchecks the box and logs flag=0.
    Get<QCheckBox>("flag")->setChecked(true);
    Get<QCheckBox>("flag")->click();
    Get<QPushButton>("press")->click();
    EXPECT_EQ(model.Log, (std::vector<std::string>{"flag=1", "flag=0"}));
    EXPECT_EQ(model.Presses, 2);
    EXPECT_EQ(model.Redraws, 7);
}

TEST_F(FieldFormTest, AFlagRowSetsItsFlagAndDoesNotRedraw) {
    // The row keeps referring to this local, so the form must not be refreshed or clicked once the
    // test body has ended.
    bool flag = false;
    auto* box = static_cast<QCheckBox*>(form.Add(FlagRow("flag2", "Flag", {grid, 3, 0}, flag)));
    box->click();
    EXPECT_TRUE(flag);
    flag = false;
    form.Refresh();
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    EXPECT_FALSE(flag) << "a CheckBox row takes clicks only";
    EXPECT_EQ(model.Redraws, 0);
}

}  // namespace
}  // namespace navo
