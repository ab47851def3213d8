// GetFileName: the one way every window asks the user for a host file. It sets up the
// dialog for a file kind (filter, default extension, title, starting folder), shows it
// through a runner (the Qt file dialog, or a script in tests) and remembers the chosen
// folder per kind in section "Paths".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace navo {

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode DialogMode = Mode::Open;
    std::string Title;
    std::vector<std::string> NameFilters;  // Qt form, the first one selected
    std::string DefaultExt;                // without the dot; empty for none
    std::string InitialDir;
    std::string SuggestedName;
    bool ShowReadOnlyBox = false;  // Open dialogs offer "open read-only"
};

struct FileDialogAnswer {
    std::string Path;
    bool ReadOnly = false;
};

// Shows the dialog; nothing when the user cancels.
class FileDialogRunner {
public:
    virtual ~FileDialogRunner() = default;
    virtual std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) = 0;
};

class FileNameService {
public:
    FileNameService(Platform& host, FileDialogRunner& runner) : host_(host), runner_(runner) {}

    // openSave: "Open", "Save" or "SaveAs" in any case; any other word shows no dialog and
    // takes the suggested name as chosen. extension names the file kind (file_kinds.h).
    // dialogTitle "Default" keeps the kind's title word; any other text replaces it.
    // Returns the full path, or "" when the user cancelled.
    std::string GetFileName(std::string_view suggestedFileName, std::string_view openSave,
                            std::string_view extension = "", std::string_view dialogTitle = "Default");

    // Of the last choice: the file's name without its folder, and whether the user ticked
    // the read-only box of an Open dialog.
    const std::string& FileTitle() const { return fileTitle_; }
    bool ReadOnlyChosen() const { return readOnly_; }

    // The general folder, where a kind without a remembered folder starts.
    const std::string& CurrentFolder() const { return currentFolder_; }

private:
    Platform& host_;
    FileDialogRunner& runner_;
    std::string currentFolder_;
    std::string fileTitle_;
    bool readOnly_ = false;
};

// The part of a path up to and including its last "/" ("" when it has none).
std::string FolderOfPath(std::string_view path);

}  // namespace navo
