#pragma once
// A scriptable host for the file code: records message boxes and progress, answers
// questions from a queue, and stands in for the file dialog and the load/save dialog.

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "disassembler/memory_file_host.h"
#include "testkit/file_bytes.h"

namespace navo::testing {

class FakeFileHost : public MemoryCommandHost {
public:
    struct Box {
        std::string Text;
        std::string Title;
        MsgButtons Buttons;
    };

    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon) override {
        Boxes.push_back({std::string(text), std::string(title), buttons});
        if (Answers.empty()) return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
        const MsgResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowProgress(std::string_view title) override {
        ProgressTitles.emplace_back(title);
        ProgressOpen = true;
    }
    void SetProgressRange(int32_t minimum, int32_t maximum) override { Ranges.emplace_back(minimum, maximum); }
    void SetProgressValue(int32_t value) override { Values.push_back(value); }
    void CloseProgress() override { ProgressOpen = false; }
    void Yield() override { ++Yields; }

    std::string GetFileName(std::string_view openSave, std::string_view kind) override {
        Dialogs.push_back(std::string(openSave) + " " + std::string(kind));
        if (FileNames.empty()) return "";
        std::string name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
    bool ShowLoadSave(bool justProperties, std::string_view type, LoadSaveValues& values) override {
        LoadSaveShown.push_back(justProperties ? "properties" : std::string(type));
        if (!AcceptLoadSave) return false;
        values = DialogValues ? *DialogValues : values;
        return true;
    }
    void RefreshDisplay() override { ++Refreshes; }

    std::vector<Box> Boxes;
    std::deque<MsgResult> Answers;
    std::vector<std::string> ProgressTitles;
    bool ProgressOpen = false;
    std::vector<std::pair<int32_t, int32_t>> Ranges;
    std::vector<int32_t> Values;
    int Yields = 0;
    std::deque<std::string> FileNames;
    std::vector<std::string> Dialogs;
    std::vector<std::string> LoadSaveShown;
    bool AcceptLoadSave = true;
    std::optional<LoadSaveValues> DialogValues;
    int Refreshes = 0;
};

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("navo_files_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& content) const {
        std::ofstream(File(name), std::ios::binary) << content;
        return File(name);
    }
    static std::string Read(const std::string& path) { return FileText(path); }

private:
    std::filesystem::path path_;
    static inline int counter_ = 0;
};

}  // namespace navo::testing
