#pragma once

#include <QString>

namespace perin {

// What a file dialog is asked to show.
struct FileDialogRequest {
    QString Title;
    QString Folder;    // the folder it opens in
    QString FileName;  // the name shown at start
};

// The window's modal questions, so that tests can answer them.
class PerinPrompter {
public:
    virtual ~PerinPrompter() = default;
    // A message with an OK button only.
    virtual void ShowMessage(const QString& title, const QString& text) = 0;
    // The chosen file's full name, or an empty string when cancelled.
    virtual QString AskOpenFileName(const FileDialogRequest& request) = 0;
    virtual QString AskSaveFileName(const FileDialogRequest& request) = 0;
};

}  // namespace perin
