#include "qt_perin_prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace perin {

namespace {

const QString kTextFilter = QStringLiteral("Text (*.txt)");
const QString kAllFilesFilter = QStringLiteral("All Files (*)");

QString AskFileName(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.Title, request.Folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters({kTextFilter, kAllFilesFilter});
    dialog.selectNameFilter(kAllFilesFilter);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

}  // namespace

void QtPerinPrompter::ShowMessage(const QString& title, const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Ok, parent_);
    box.exec();
}

QString QtPerinPrompter::AskOpenFileName(const FileDialogRequest& request)
{
    return AskFileName(parent_, request, QFileDialog::AcceptOpen);
}

QString QtPerinPrompter::AskSaveFileName(const FileDialogRequest& request)
{
    return AskFileName(parent_, request, QFileDialog::AcceptSave);
}

}  // namespace perin
