#pragma once

#include "perin_prompter.h"

class QWidget;

namespace perin {

// Message boxes and file dialogs of Qt. The save dialog asks before it replaces a file or
// creates one that does not exist, and refuses a read-only file or folder, or a folder
// that does not exist, asking again.
class QtPerinPrompter : public PerinPrompter {
public:
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const QString& title, const QString& text) override;
    QString AskOpenFileName(const FileDialogRequest& request) override;
    QString AskSaveFileName(const FileDialogRequest& request) override;

protected:
    // The file dialog itself: the chosen name, or an empty string when cancelled.
    virtual QString RunFileDialog(const FileDialogRequest& request, bool save);
    // A question with the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& title, const QString& text);

private:
    QWidget* parent_ = nullptr;
};

}  // namespace perin
