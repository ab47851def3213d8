// The file dialog as Qt shows it: Qt's own dialog (the same on every desktop), with an
// "Open as read-only" box added to Open dialogs. It opens at the size the user last gave a
// file dialog (section "FileDialog", "Width" and "Height" in twips), or at first at a size
// where the detail view's Size, Type and Date columns read in full. "Open" takes a typed
// path as Enter does, also one in a folder the dialog has not shown (~/.local/...). The
// file type list shows each kind's descriptions as they are worded ("All Files (*.*)",
// which lists every file). A Save dialog stays open, with a message box, for a path whose
// folder does not exist and for a read-only file or folder.
#pragma once

#include <QFileDialog>
#include <optional>

#include "core/file_name_service.h"
#include "core/platform.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace navo {

// The dialog set up from a request, not yet shown (tests look at it; Run shows it).
class NavoFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `size`: the size to open at; none: the first size.
    NavoFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr,
                   std::optional<QSize> size = std::nullopt);
    // The chosen path and read-only box, once accepted.
    FileDialogAnswer Answer() const;
    // The size it had as it was shown first; a size other than this is the user's.
    QSize ShownSize() const { return shownSize_; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The detail view's columns at least as wide as what they show.
    void FitColumns();
    // Wider by what the detail view lacks to show all its columns, within the screen.
    void WidenToColumns();
    // "Open" enabled for a typed path that Enter would take: Qt's dialog greys it for a path
    // its model has not read (a folder not shown yet, a hidden one), though Enter opens it.
    void OpenTypedPath();

    QCheckBox* readOnly_ = nullptr;
    QTreeView* view_ = nullptr;  // Qt's detail view
    QLineEdit* nameEdit_ = nullptr;     // Qt's file name field
    QPushButton* openButton_ = nullptr;  // Qt's "Open" (Open dialogs only)
    bool widenOnShow_ = false;   // opening at the first size
    QSize shownSize_;
};

class QtFileDialogRunner : public FileDialogRunner {
public:
    explicit QtFileDialogRunner(Platform& host) : host_(host) {}
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override;

private:
    Platform& host_;
};

}  // namespace navo
