#pragma once

#include "perin_prompter.h"

class QWidget;

namespace perin {

// Message boxes and file dialogs of Qt.
class QtPerinPrompter : public PerinPrompter {
public:
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const QString& title, const QString& text) override;
    QString AskOpenFileName(const FileDialogRequest& request) override;
    QString AskSaveFileName(const FileDialogRequest& request) override;

private:
    QWidget* parent_ = nullptr;
};

}  // namespace perin
