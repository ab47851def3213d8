/*
 * Tests the text converter's window from the user's side, with real conversions on files in a
 * temporary folder. A scripted prompter stands in for message boxes and file dialogs and records
 * what it was asked. The fixture types the names, clicks Convert and regains control when the
 * conversion is over, so a check can follow directly. To act while a conversion is running, a test
 * installs a helper that queues a call for the moment the converter first lets events through.
 */
#include "convert_file.h"
#include "form_perin.h"
#include "perin_prompter.h"
#include "test_files.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace perin::test {
namespace {

// Answers the window's questions from a script and records them.
class FakePrompter : public PerinPrompter {
public:
    struct Message {
        QString title;
        QString text;
    };

    void ShowMessage(const QString& title, const QString& text) override { messages.push_back({title, text}); }
    QString AskOpenFileName(const FileDialogRequest& request) override { return Answer(request); }
    QString AskSaveFileName(const FileDialogRequest& request) override { return Answer(request); }

    // Messages and requests pile up for the whole test, so checks index them by the order in which
    // they happened.
    std::vector<Message> messages;
    std::vector<FileDialogRequest> requests;
    std::deque<QString> answers;  // "" cancels

private:
    // The request is recorded before the answer is chosen, so a cancelled dialog leaves its trace
    // too. Answers are used up from the front, and an empty queue answers like a cancel.
    QString Answer(const FileDialogRequest& request)
    {
        requests.push_back(request);
        QString answer = answers.empty() ? QString() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
};

// Runs `action` at the first yield of the conversion: the Cancel button
// shows when the window turns busy, and a call queued then runs when the
// conversion next lets events through.
class AtFirstYield : public QObject {
public:
    // The filter must still exist while the conversion runs, so a test keeps this object in a
    // local variable until Convert returns. Qt drops the filter when the object is destroyed.
    AtFirstYield(QWidget* cancelButton, std::function<void()> action) : action_(std::move(action))
    {
        cancelButton->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && action_) {
            // The call has to be queued: run directly, it would execute inside the Show event,
            // before the conversion had read anything.
            QMetaObject::invokeMethod(this, action_, Qt::QueuedConnection);
        }
        // Passing the event on lets the button show as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

class FormPerinTest : public testing::Test {
protected:
    FormPerinTest() : window(prompter) { window.show(); }
    // This body runs before the members are destroyed, so the process is back in its starting
    // folder before the temporary one goes, and the next test starts from the same place.
    ~FormPerinTest() override { QDir::setCurrent(startFolder); }

    template <typename T>
    T* Find(const char* name)
    {
        T* widget = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Label(const char* name) { return Find<QLabel>(name)->text(); }
    void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
    bool Checked(const char* button) { return Find<QRadioButton>(button)->isChecked(); }

    // The click is handled synchronously: this returns after the conversion has completed, failed
    // or been cancelled.
    void Convert(const std::string& in, const std::string& out)
    {
        Find<QLineEdit>("txtInFile")->setText(QString::fromStdString(in));
        Find<QLineEdit>("txtOutFile")->setText(QString::fromStdString(out));
        QTest::mouseClick(Find<QPushButton>("cmdConvert"), Qt::LeftButton);
    }

    // Whether every means of changing the settings or starting a conversion
    // is disabled, with Cancel showing and the names still editable.
    bool LooksBusy()
    {
        bool busy = Find<QPushButton>("cmdCancel")->isVisible() && !Find<QPushButton>("cmdConvert")->isEnabled();
        for (const char* frame : {"fraInputType", "fraOutType", "fraCRLF"})
            busy = busy && !Find<QGroupBox>(frame)->isEnabled();
        // Each radio button is asked as well as its frame, since a button is what the user would
        // click.
        for (QRadioButton* button : window.findChildren<QRadioButton*>())
            busy = busy && !button->isEnabled();
        // A menu is opened through its action in the menu bar, so that is where it has to be
        // disabled.
        for (const char* menu : {"mnuFile", "mnuSelect"})
            busy = busy && !Find<QMenu>(menu)->menuAction()->isEnabled();
        return busy && Find<QLineEdit>("txtInFile")->isEnabled() && Find<QLineEdit>("txtOutFile")->isEnabled();
    }
    bool LooksIdle()
    {
        // Looks at the button's own hidden state, which does not depend on whether the window
        // itself is visible.
        bool idle = Find<QPushButton>("cmdCancel")->isHidden() && Find<QPushButton>("cmdConvert")->isEnabled();
        for (QRadioButton* button : window.findChildren<QRadioButton*>())
            idle = idle && button->isEnabled();
        for (const char* menu : {"mnuFile", "mnuSelect"})
            idle = idle && Find<QMenu>(menu)->menuAction()->isEnabled();
        return idle;
    }

    // Order matters here: the starting folder is noted first, the two paths need the temporary
    // folder, and the window comes last because it is constructed with the prompter.
    QString startFolder = QDir::currentPath();
    TempFolder folder;
    std::string in = folder / "in.txt";
    std::string out = folder / "out.txt";
    FakePrompter prompter;
    FormPerin window;
};

TEST_F(FormPerinTest, StartsIdleConvertingUtf8ToAnsi)
{
    EXPECT_EQ(window.windowTitle(), "Perin");
    EXPECT_TRUE(Checked("optInType_2"));
    EXPECT_TRUE(Checked("optOutType_3"));
    EXPECT_TRUE(Checked("optCRLF_0"));
    EXPECT_TRUE(LooksIdle());

    WriteBytes(in, "\xC3\xA9\r\n");
    Convert(in, out);

    EXPECT_EQ(ReadBytes(out), "\xE9\r\n");
    // Four bytes were read but three characters counted, as C3 A9 is a single one.
    EXPECT_EQ(Label("lblCharInCount"), "3");
    EXPECT_EQ(Label("lblCharOutCount"), "3");
    EXPECT_EQ(Label("lblStatus"), "");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FormPerinTest, OptionButtonsChooseTheConversion)
{
    Find<QRadioButton>("optInType_3")->click();
    Find<QRadioButton>("optOutType_1")->click();
    Find<QRadioButton>("optCRLF_1")->click();
    WriteBytes(in, "\xE9\n");
    Convert(in, out);
    // Three characters of four bytes apiece. The explicit length is needed because the text
    // contains zero bytes.
    EXPECT_EQ(ReadBytes(out), std::string("\xE9\0\0\0\r\0\0\0\n\0\0\0", 12));
}

TEST_F(FormPerinTest, PresetsSelectTheirButtons)
{
    struct Preset {
        const char* item;
        const char* in;
        const char* out;
        const char* crlf;
        PerinSettings settings;
    };
    using E = TextEncoding;
    using R = LineEndRule;
    const Preset presets[] = {
        {"mnuSelectDosToUNIX", "optInType_3", "optOutType_3", "optCRLF_2", {E::ANSI, E::ANSI, R::CRLFtoLF}},
        {"mnuSelectUNIXtoDOS", "optInType_3", "optOutType_3", "optCRLF_1", {E::ANSI, E::ANSI, R::LFtoCRLF}},
        {"mnuSelectDosToLinux", "optInType_3", "optOutType_2", "optCRLF_2", {E::ANSI, E::UTF8, R::CRLFtoLF}},
        {"mnuSelectLinuxToDos", "optInType_2", "optOutType_3", "optCRLF_1", {E::UTF8, E::ANSI, R::LFtoCRLF}},
    };
    for (const Preset& preset : presets) {
        SCOPED_TRACE(preset.item);
        // No preset uses the first button of any group, so starting from there shows up a preset
        // that fails to set one of the three.
        Find<QRadioButton>("optInType_0")->click();
        Find<QRadioButton>("optOutType_0")->click();
        Find<QRadioButton>("optCRLF_0")->click();
        Trigger(preset.item);
        EXPECT_TRUE(Checked(preset.in));
        EXPECT_TRUE(Checked(preset.out));
        EXPECT_TRUE(Checked(preset.crlf));
        EXPECT_EQ(window.Settings().InType, preset.settings.InType);
        EXPECT_EQ(window.Settings().OutType, preset.settings.OutType);
        // The settings are compared as well as the buttons, since the conversion could otherwise
        // use values that differ from what is shown.
        EXPECT_EQ(window.Settings().CRLFMode, preset.settings.CRLFMode);
    }

    Trigger("mnuSelectDosToLinux");
    WriteBytes(in, "\xE9\r\n");
    Find<QLineEdit>("txtInFile")->setText(QString::fromStdString(in));
    Find<QLineEdit>("txtOutFile")->setText(QString::fromStdString(out));
    // Starts the conversion from the menu, which must do the same as the button.
    Trigger("mnuFileConvert");
    EXPECT_EQ(ReadBytes(out), "\xC3\xA9\n");
}

TEST_F(FormPerinTest, FailuresAreShownAndTheWindowTurnsIdle)
{
    WriteBytes(in, "abc");
    Convert(in, out);
    ASSERT_EQ(Label("lblCharInCount"), "3");

    // A missing input leaves the counters as they were.
    Convert(folder / "missing.txt", out);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "Error opening input file");
    EXPECT_EQ(prompter.messages[0].text, QString::fromStdString("File does not exist - " + (folder / "missing.txt")));
    EXPECT_EQ(Label("lblCharInCount"), "3");
    EXPECT_TRUE(LooksIdle());

    // A full disk is an error, with the counts reached.
    Convert(in, "/dev/full");
    // On Linux this device can be opened but fails writes for lack of space, so the error comes
    // from writing rather than opening. The number and wording after the prefix belong to the
    // system and are not compared.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].title, "Error");
    EXPECT_TRUE(prompter.messages[1].text.startsWith("While writing output file - /dev/full\r\nError # "));
    EXPECT_EQ(Label("lblCharInCount"), "3");
    EXPECT_TRUE(LooksIdle());

    Convert(in, in);
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_TRUE(prompter.messages[2].text.endsWith("The output file is the input file"));
    // The refusal has to come before the output is opened for writing, which would have emptied
    // the input.
    EXPECT_EQ(ReadBytes(in), "abc");
}

TEST_F(FormPerinTest, EncodingErrorShowsUntilTheNextConversion)
{
    WriteBytes(in, "\xC3\x41");
    Convert(in, out);
    // The conversion still completes and writes its output, so this is a status text and not a
    // message box.
    EXPECT_EQ(Label("lblStatus"), "Encoding Error");
    EXPECT_EQ(ReadBytes(out), "\xC1");

    WriteBytes(in, "ok");
    Convert(in, out);
    EXPECT_EQ(Label("lblStatus"), "");
}

TEST_F(FormPerinTest, CancelStopsTheConversionWithFilesClosedAndCountsShown)
{
    // Reading ANSI with the default ANSI output makes one byte one character, so file sizes and
    // counts can be compared with the yield interval directly.
    Find<QRadioButton>("optInType_3")->click();
    // Three intervals leave work to do after the first yield, so a cancel that was ignored would
    // give a longer file.
    WriteBytes(in, Bytes(3 * kYieldInterval, 'x'));
    bool busyMeanwhile = false;
    AtFirstYield cancel(Find<QPushButton>("cmdCancel"), [&] {
        // The state is sampled before the click, while the conversion is still waiting for this
        // call to return.
        busyMeanwhile = LooksBusy();
        Find<QPushButton>("cmdCancel")->click();
    });

    Convert(in, out);

    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(LooksIdle());
    // The conversion stops at the yield itself: one interval is written, and the partial output
    // file stays.
    EXPECT_EQ(ReadBytes(out).size(), static_cast<std::size_t>(kYieldInterval));
    EXPECT_EQ(Label("lblCharInCount"), QString::number(kYieldInterval));
    EXPECT_EQ(Label("lblCharOutCount"), QString::number(kYieldInterval));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FormPerinTest, ClosingDuringAConversionCancelsItFirst)
{
    Find<QRadioButton>("optInType_3")->click();
    WriteBytes(in, Bytes(3 * kYieldInterval, 'x'));
    bool stillOpenAfterClose = false;
    AtFirstYield close(Find<QPushButton>("cmdCancel"), [&] {
        window.close();
        // The close request must not take effect at once, because the conversion is still on the
        // call stack of this window.
        stillOpenAfterClose = window.isVisible();
    });

    Convert(in, out);

    EXPECT_TRUE(stillOpenAfterClose);
    // The postponed close is carried out once the conversion has stopped, with no second request.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ReadBytes(out).size(), static_cast<std::size_t>(kYieldInterval));
    EXPECT_EQ(Label("lblCharOutCount"), QString::number(kYieldInterval));
}

TEST_F(FormPerinTest, ExitClosesAnIdleWindow)
{
    Trigger("mnuExit");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FormPerinTest, FileDialogsFillTheNamesAndRememberFolders)
{
    // Two different folders, so that a folder remembered by the wrong dialog can be told apart.
    const QString x = QString::fromStdString(folder / "x");
    const QString y = QString::fromStdString(folder / "y");
    QDir().mkpath(x);
    QDir().mkpath(y);
    auto* txtIn = Find<QLineEdit>("txtInFile");
    auto* txtOut = Find<QLineEdit>("txtOutFile");
    txtIn->setText(QStringLiteral("typed.txt"));

    prompter.answers = {x + "/in.txt"};
    QTest::mouseDClick(txtIn, Qt::LeftButton);
    ASSERT_EQ(prompter.requests.size(), 1u);
    EXPECT_EQ(prompter.requests[0].Title, "Open Input File");
    // With nothing chosen yet the dialog opens in the current folder and offers the name already
    // typed.
    EXPECT_EQ(prompter.requests[0].Folder, startFolder);
    EXPECT_EQ(prompter.requests[0].FileName, "typed.txt");
    EXPECT_EQ(txtIn->text(), x + "/in.txt");

    // The output dialog has no folder of its own yet: it opens where the
    // input was chosen.
    prompter.answers = {y + "/out.txt"};
    Trigger("mnuOutputFile");
    EXPECT_EQ(prompter.requests[1].Title, "Save Output File As");
    EXPECT_EQ(prompter.requests[1].Folder, x);
    EXPECT_EQ(txtOut->text(), y + "/out.txt");

    // Cancelling changes nothing; each dialog keeps its own folder.
    prompter.answers = {""};
    // This uses up the single empty answer. The two dialogs after it find the queue empty and are
    // cancelled as well.
    EXPECT_EQ(window.GetFileName(QStringLiteral("out")), "");
    EXPECT_EQ(txtOut->text(), y + "/out.txt");
    Trigger("mnuInputFile");
    QTest::mouseDClick(txtOut, Qt::LeftButton);
    ASSERT_EQ(prompter.requests.size(), 5u);
    // Requests 2 to 4 are output, input and output. The last one shows that a cancelled dialog
    // keeps the folder remembered earlier.
    EXPECT_EQ(prompter.requests[2].Folder, y);
    EXPECT_EQ(prompter.requests[3].Folder, x);
    EXPECT_EQ(prompter.requests[4].Folder, y);
    EXPECT_EQ(txtIn->text(), x + "/in.txt");
}

}  // namespace
}  // namespace perin::test
