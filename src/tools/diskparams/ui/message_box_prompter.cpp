/*
 * Shows a message in a modal information box with an OK button and returns once it is dismissed.
 */
#include "tools/diskparams/ui/message_box_prompter.h"

#include <QMessageBox>

namespace tolva {

void MessageBoxPrompter::ShowInformation(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Information, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace tolva
