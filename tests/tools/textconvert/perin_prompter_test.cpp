/*
 * Runs the prompter's save and open questions without a screen: the file dialog and the Yes/No box
 * are overridden to take their results from queues, while the choice of what to ask stays with the
 * base class. Each test fills the queues, calls AskSaveFileName or AskOpenFileName, then compares
 * the returned name with the recorded dialogs, questions and messages. The records grow over the
 * life of a prompter, so a second call in the same test adds to them.
 */
#include "qt_perin_prompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace perin::test {
namespace {

// The Qt prompter with its file dialog and its questions answered from a script.
class ScriptedPrompter : public QtPerinPrompter {
public:
    void ShowMessage(const QString& title, const QString& text) override { messages.push_back(title + "|" + text); }

    std::deque<QString> chosen;    // the dialog's answers; "" cancels
    std::deque<bool> answers;      // Yes or No to the questions
    std::vector<QString> dialogs;  // the name each dialog showed at start
    std::vector<bool> saveDialogs;
    std::vector<QString> questions;
    std::vector<QString> messages;

protected:
    // Records the request before looking at the script, so a cancelled dialog is counted too. An
    // empty queue acts as a cancel, which lets a prompter that asks once too often come to an end.
    QString RunFileDialog(const FileDialogRequest& request, bool save) override
    {
        dialogs.push_back(request.FileName);
        saveDialogs.push_back(save);
        if (chosen.empty())
            return {};
        const QString name = chosen.front();
        chosen.pop_front();
        return name;
    }
    bool AskYesNo(const QString& title, const QString& text) override
    {
        questions.push_back(title + "|" + text);
        // Read before the pop below; once the script has run out, the answer is No.
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
};

class PerinPrompterTest : public ::testing::Test {
protected:
    QString Path(const char* name) const { return QDir::toNativeSeparators(dir.filePath(QLatin1String(name))); }
    // ASSERT_TRUE needs a void function, and its failure leaves only this helper, not the calling
    // test.
    void Make(const char* name, bool readOnly)
    {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        if (readOnly)
            file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    FileDialogRequest Request() const { return {QStringLiteral("Save Output File As"), dir.path(), QString()}; }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(PerinPrompterTest, SaveAsksBeforeCreatingAFileThatDoesNotExist)
{
    prompter.chosen = {Path("new.txt"), Path("new.txt")};
    prompter.answers = {false, true};
    EXPECT_EQ(prompter.AskSaveFileName(Request()), Path("new.txt"));
    // ASSERT rather than EXPECT, because the indexing below would run past the end if fewer
    // questions were asked.
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[0],
              "Save Output File As|" + Path("new.txt") + "\nThis file does not exist.\nDo you want to create it?");
    // No brings the dialog back on the name chosen.
    ASSERT_EQ(prompter.dialogs.size(), 2u);
    EXPECT_EQ(prompter.dialogs[1], Path("new.txt"));
    EXPECT_FALSE(QFile::exists(Path("new.txt")));  // asking creates nothing

    // Assignment replaces whatever is left of the first script, but the recorded dialogs and
    // questions stay.
    prompter.chosen = {Path("new.txt"), QString()};
    prompter.answers = {false};
    EXPECT_EQ(prompter.AskSaveFileName(Request()), QString());  // No, then cancel
}

TEST_F(PerinPrompterTest, SaveRefusesReadOnlyFilesAndAsksBeforeReplacing)
{
    Make("locked.txt", true);
    Make("old.txt", false);
    // The locked name uses up a dialog answer but no Yes/No answer, so the single Yes is left for
    // old.txt.
    prompter.chosen = {Path("locked.txt"), Path("old.txt")};
    prompter.answers = {true};
    EXPECT_EQ(prompter.AskSaveFileName(Request()), Path("old.txt"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], "Save Output File As|" + Path("locked.txt") +
                                        "\nThis file is set to read-only.\nTry again with a different file name.");
    ASSERT_EQ(prompter.questions.size(), 1u);  // the read-only file was never offered for replacing
    EXPECT_EQ(prompter.questions[0], "Save Output File As|" + Path("old.txt") + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(prompter.dialogs.size(), 2u);
}

TEST_F(PerinPrompterTest, OpenAsksNothing)
{
    // The file is never made, so a check for existence would show up as a question or a message.
    prompter.chosen = {Path("missing.txt")};
    FileDialogRequest request = Request();
    request.Title = QStringLiteral("Open Input File");
    EXPECT_EQ(prompter.AskOpenFileName(request), Path("missing.txt"));
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_EQ(prompter.saveDialogs.size(), 1u);
    EXPECT_FALSE(prompter.saveDialogs[0]);
}

}  // namespace
}  // namespace perin::test
