// Shows the calculator's messages in Qt message boxes.
#pragma once

#include "tools/diskparams/prompter.h"

class QWidget;

namespace tolva {

class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent) : parent_(parent) {}
    void ShowInformation(const std::string& title, const std::string& text) override;

private:
    QWidget* parent_;
};

}  // namespace tolva
