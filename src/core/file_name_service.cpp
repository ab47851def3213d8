#include "core/file_name_service.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/file_kinds.h"
#include "core/settings_table.h"

namespace navo {

namespace {

constexpr const char* kPaths = "Paths";

// The folder last used for files of a kind: one key per kind.
std::array<SettingsField, 1> FolderFields(const ResolvedFileKind& kind, std::string& folder) {
    return {SettingsField{kind.PathsKey, SettingForm::Text, folder, ""}};
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string ProcessFolder() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (error) return "";
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string FolderOfPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileNameService::GetFileName(std::string_view suggestedFileName, std::string_view openSave,
                                         std::string_view extension, std::string_view dialogTitle) {
    const ResolvedFileKind kind = ResolveFileKind(extension);
    if (currentFolder_.empty()) currentFolder_ = ProcessFolder();

    FileDialogRequest request;
    request.InitialDir = currentFolder_;
    std::string remembered;
    ReadSection(host_, kPaths, FolderFields(kind, remembered));
    // A kind with no folder of its own yet starts where a file of any kind was chosen last.
    if (!remembered.empty()) request.InitialDir = remembered;
    request.NameFilters = QtNameFilters(kind.Filter);
    request.DefaultExt = kind.DefaultExt;
    request.SuggestedName = std::string(suggestedFileName);
    const std::string titleWord = dialogTitle == "Default" ? kind.TitleWord : std::string(dialogTitle);

    std::string result;
    const std::string mode = UpperCase(openSave);
    if (mode == "OPEN" || mode == "SAVE" || mode == "SAVEAS") {
        if (mode == "OPEN") {
            request.DialogMode = FileDialogRequest::Mode::Open;
            request.Title = "Open " + titleWord + " File";
            request.ShowReadOnlyBox = true;
        } else {
            request.DialogMode = FileDialogRequest::Mode::Save;
            request.Title = "Save " + titleWord + (mode == "SAVEAS" ? " File As" : " File");
        }
        const std::optional<FileDialogAnswer> answer = runner_.Run(request);
        if (!answer || answer->Path.empty()) {
            fileTitle_.clear();
            readOnly_ = false;
            return "";
        }
        result = answer->Path;
        readOnly_ = answer->ReadOnly;
    } else {
        result = request.SuggestedName;
        readOnly_ = false;
    }

    std::string folder = FolderOfPath(result);
    fileTitle_ = result.substr(folder.size());
    WriteSection(host_, kPaths, FolderFields(kind, folder));
    currentFolder_ = folder;
    return result;
}

}  // namespace navo
