#pragma once
// The program's file chooser for window tests: answers from a queue ("" = cancelled),
// records each request as "<mode> <kind>" and, as the program's chooser does, the folder it
// remembers: at once for GetFileName, once written for SaveFile.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_name_service.h"
#include "iobus/ui/console_window.h"

namespace navo::testing {

struct ScriptedWindowServices : ConsoleWindowServices {
    std::string GetFileName(std::string_view, std::string_view openSave, std::string_view kind) override {
        std::string a = Next(openSave, kind);
        if (!a.empty()) Remembered.push_back(FolderOfPath(a));
        return a;
    }
    bool SaveFile(std::string_view kind, const std::function<bool(const std::string&)>& write) override {
        const std::string a = Next("save", kind);
        if (a.empty() || !write(a)) return false;
        Remembered.push_back(FolderOfPath(a));
        return true;
    }
    void ShowHelp(int) override {}
    std::deque<std::string> Answers;
    std::vector<std::string> Asked;
    std::vector<std::string> Remembered;  // folders, in turn

private:
    std::string Next(std::string_view openSave, std::string_view kind) {
        Asked.push_back(std::string(openSave) + " " + std::string(kind));
        if (Answers.empty()) return "";
        std::string a = Answers.front();
        Answers.pop_front();
        return a;
    }
};

}  // namespace navo::testing
