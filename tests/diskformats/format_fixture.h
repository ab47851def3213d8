#pragma once
// A drive properties model on a fake host: a drive table, the main window's boot
// settings, a file dialog answered from a script, and a scratch folder of its own.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "diskformats/drive_props_model.h"
#include "core/file_name_service.h"
#include "testkit/fake_platform.h"
#include "testkit/file_bytes.h"

namespace navo::testing {

// Answers file dialogs with the queued paths; an empty queue is a cancel.
struct ScriptedFileDialog : FileDialogRunner {
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override {
        Requests.push_back(request);
        if (Answers.empty()) return std::nullopt;
        FileDialogAnswer answer{Answers.front()};
        Answers.pop_front();
        return answer;
    }
    std::deque<std::string> Answers;
    std::vector<FileDialogRequest> Requests;
};

// A folder removed when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "navo-formats-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Read(const std::string& name) const { return FileBytes(File(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    // Names of the files in the folder.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        return names;
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class FormatTest : public ::testing::Test {
protected:
    void Open(int drive) {
        props.DriveIndex = static_cast<int16_t>(drive);
        props.Load();
    }
    const std::string& Text(Ctl c) const { return props[c].Text; }
    bool Red(Ctl c) const { return props[c].ForeColour == kColourRed; }
    // The rule texts OK would show now, or "" when it would accept the fields.
    std::string Message() const {
        std::string message;
        props.CollectInputErrors(message);
        return message;
    }
    // The boxes shown so far, as "title: text".
    std::vector<std::string> BoxTitles() const {
        std::vector<std::string> titles;
        for (const auto& box : host.Boxes) titles.push_back(box.Title);
        return titles;
    }

    FakePlatform host;
    DriveTable drives{};
    MainSettings boot;
    ScriptedFileDialog dialogs;
    FileNameService files{host, dialogs};
    DrivePropsModel props{drives, boot, host, &files};
    ScratchFolder dir;
};

}  // namespace navo::testing
