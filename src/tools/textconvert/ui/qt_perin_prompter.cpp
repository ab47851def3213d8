#include "qt_perin_prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace perin {

namespace {

const QString kTextFilter = QStringLiteral("Text (*.txt)");
const QString kAllFilesFilter = QStringLiteral("All Files (*)");

// A file without any write permission bit, or one in a folder that cannot be written,
// counts as read-only whoever runs the program (even one whom the system lets write it).
bool IsReadOnly(const QFileInfo& file)
{
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (file.exists() && (!(file.permissions() & kAnyWrite) || !file.isWritable()))
        return true;
    return !QFileInfo(file.absolutePath()).isWritable();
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
    return RunFileDialog(request, false);
}

QString QtPerinPrompter::AskSaveFileName(const FileDialogRequest& request)
{
    FileDialogRequest ask = request;
    for (;;) {
        const QString chosen = RunFileDialog(ask, true);
        if (chosen.isEmpty())
            return {};
        // A refused or declined name brings the dialog back with that name.
        ask.FileName = chosen;
        const QFileInfo file(chosen);
        const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
        if (IsReadOnly(file)) {
            ShowMessage(request.Title,
                        name + QStringLiteral("\nThis file is set to read-only.\nTry again with a different file name."));
            continue;
        }
        const QString question =
            file.exists() ? name + QStringLiteral(" already exists.\nDo you want to replace it?")
                          : name + QStringLiteral("\nThis file does not exist.\nDo you want to create it?");
        if (AskYesNo(request.Title, question))
            return chosen;
    }
}

QString QtPerinPrompter::RunFileDialog(const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(parent_, request.Title, request.Folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The save questions come after the dialog, in one place.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters({kTextFilter, kAllFilesFilter});
    dialog.selectNameFilter(kAllFilesFilter);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

bool QtPerinPrompter::AskYesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace perin
