// One-line fields of every program take one line of what is pasted or dropped on them: a
// table of fields (Perin's file names, Tolva's Total Tracks, navo's Go To address, the file
// dialog's name box, an editable combo box) by pasted texts (a line with LF, with CR LF,
// two lines) by the ways a text comes in (Ctrl+V, Shift+Insert, the context menu's Paste,
// a drop): the value each field holds then. The application is made by the start every
// program makes (qt_program.h), which puts the filter there.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

#include "core/util/ui/one_line_fields.h"
#include "core/util/ui/qt_program.h"
#include "form_perin.h"
#include "mainwindow/ui/qt_file_dialog.h"
#include "perin_prompter.h"
#include "tools/diskparams/ui/form_tolva.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

struct SilentPerinPrompter : perin::PerinPrompter {
    void ShowMessage(const QString&, const QString&) override {}
    QString AskOpenFileName(const perin::FileDialogRequest&) override { return {}; }
    QString AskSaveFileName(const perin::FileDialogRequest&) override { return {}; }
};

// The context menu the field shows on a right click, its Paste chosen.
void ContextMenuPaste(QLineEdit* field) {
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    menu->popup(field->mapToGlobal(QPoint(1, 1)));
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLineEdit::tr("&Paste"))) paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
}

void DropOn(QLineEdit* field, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at(field->width() / 2.0, field->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
}

TEST(OneLineFieldsTest, EveryFieldTakesOneLineOfAPasteOrADrop) {
    SettingsFolder settings;
    Program navo("TEST");
    SilentPerinPrompter perinPrompter;
    perin::FormPerin perinWindow(perinPrompter);
    perinWindow.show();
    tolva::FormTolva tolvaWindow;
    tolvaWindow.show();
    QTemporaryDir dir;
    FileDialogRequest request;
    request.DialogMode = FileDialogRequest::Mode::Save;
    request.Title = "Save";
    request.InitialDir = dir.path().toStdString() + "/";
    NavoFileDialog dialog(request);
    dialog.show();
    QComboBox combo;
    combo.setEditable(true);
    combo.show();

    const QString path = dir.path() + QStringLiteral("/o1.txt");
    struct Field {
        const char* name;
        QLineEdit* edit;
        QWidget* keys;  // where its keys go
        QString line;
    };
    const Field fields[] = {
        {"Perin's In File", perinWindow.findChild<QLineEdit*>("txtInFile"), nullptr, path},
        {"Perin's Out File", perinWindow.findChild<QLineEdit*>("txtOutFile"), nullptr, path},
        {"the file dialog's name box", dialog.findChild<QLineEdit*>("fileNameEdit"), nullptr, path},
        {"Tolva's Total Tracks", tolvaWindow.findChild<QLineEdit*>("txtTotalTracks"), nullptr, "80"},
        {"navo's Go To address", navo.Find<QLineEdit>("txtExecutionAddress"), nullptr, "200"},
        {"an editable combo box", combo.lineEdit(), &combo, "COM3"},
    };
    struct Way {
        const char* name;
        std::function<void(const Field&, const QString&)> paste;
    };
    const Way ways[] = {
        {"Ctrl+V",
         [](const Field& f, const QString& text) {
             QApplication::clipboard()->setText(text);
             QTest::keyClick(f.keys != nullptr ? f.keys : f.edit, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert",
         [](const Field& f, const QString& text) {
             QApplication::clipboard()->setText(text);
             QTest::keyClick(f.keys != nullptr ? f.keys : f.edit, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"the context menu's Paste",
         [](const Field& f, const QString& text) {
             QApplication::clipboard()->setText(text);
             ContextMenuPaste(f.edit);
         }},
        {"a drop", [](const Field& f, const QString& text) { DropOn(f.edit, text); }},
    };
    const struct {
        const char* name;
        QString after;  // what follows the line
    } texts[] = {{"with LF", "\n"}, {"with CR LF", "\r\n"}, {"two lines", "\nsecond line\n"}};

    for (const Field& f : fields) {
        ASSERT_NE(f.edit, nullptr) << f.name;
        for (const Way& way : ways) {
            for (const auto& t : texts) {
                SCOPED_TRACE(std::string(f.name) + ", " + way.name + ", a line " + t.name);
                f.edit->setFocus();
                f.edit->clear();
                way.paste(f, f.line + t.after);
                EXPECT_EQ(f.edit->text(), f.line);
            }
        }
        // A text without line ends goes in as Qt puts it, at the caret.
        f.edit->setText(QStringLiteral("ab"));
        f.edit->setCursorPosition(1);
        QApplication::clipboard()->setText(QStringLiteral("x"));
        QTest::keyClick(f.keys != nullptr ? f.keys : f.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.edit->text(), QStringLiteral("axb")) << f.name;
        f.edit->setText(f.line);
    }
    // Tolva computes from the pasted 80 tracks (78 of data): DSM 252.
    EXPECT_EQ(tolvaWindow.findChild<QLabel*>("lblDSM")->text(), "(252) 0xFC");
    QApplication::clipboard()->clear();
}

// Dragged text that counts its readings, as a drag from another program fetches the text
// from there at each reading (megabytes take seconds).
class CountedText : public QMimeData {
public:
    explicit CountedText(QString text) : text_(std::move(text)) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return type == QLatin1String("text/plain"); }
    int Readings() const { return readings_; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (!type.startsWith(QLatin1String("text/plain"))) return {};
        ++readings_;
        return text_;
    }

private:
    QString text_;
    mutable int readings_ = 0;
};

// A field reads a dropped text once, whether it takes a line of it or the whole.
TEST(OneLineFieldsTest, AFieldReadsADroppedTextOnce) {
    const struct {
        QString dropped, taken;
    } cases[] = {{"80\r\n", "80"}, {"80\nsecond line", "80"}, {"80", "80"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped.toStdString());
        QLineEdit field;
        field.show();
        CountedText data(c.dropped);
        const QPointF at(field.width() / 2.0, field.height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(field.text(), c.taken);
        EXPECT_EQ(data.Readings(), 1);
    }
}

TEST(OneLineFieldsTest, OneLineLeavesOutTheLineEndsAtTheEndsAndTakesTheFirstLine) {
    const struct {
        QString pasted, taken;
    } cases[] = {
        {"name", "name"},
        {"name\r\n", "name"},
        {"name\r", "name"},
        {"\r\nname\n\n", "name"},
        {QStringLiteral("name") + QChar::ParagraphSeparator + "x", "name"},
        {"one two\nthree", "one two"},
        {" spaced \n", " spaced "},
        {"\n\r\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(OneLine(c.pasted), c.taken) << c.pasted.toStdString();
}

}  // namespace
}  // namespace navo::testing

int main(int argc, char* argv[]) {
    // Never needs a real display, also when ctest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const navo::QtProgram program("navo-tests", argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
