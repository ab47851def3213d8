#pragma once
// The program's file chooser for tests: answers from a queue ("" = cancelled), records
// each request as "<mode> <kind>" and, as the program's chooser does, the folder it
// remembers: at once for a plain choice, once written for a file saved at once.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_name_service.h"

namespace navo::testing {

struct ScriptedFileChooser {
    std::string Choose(std::string_view mode, std::string_view kind) {
        std::string a = Next(mode, kind);
        if (!a.empty()) Remembered.push_back(FolderOfPath(a));
        return a;
    }
    bool Save(std::string_view mode, std::string_view kind, const std::function<bool(const std::string&)>& write) {
        const std::string a = Next(mode, kind);
        if (a.empty() || !write(a)) return false;
        Remembered.push_back(FolderOfPath(a));
        return true;
    }
    std::deque<std::string> Answers;
    std::vector<std::string> Asked;
    std::vector<std::string> Remembered;  // folders, in turn

private:
    std::string Next(std::string_view mode, std::string_view kind) {
        Asked.push_back(std::string(mode) + " " + std::string(kind));
        if (Answers.empty()) return "";
        std::string a = Answers.front();
        Answers.pop_front();
        return a;
    }
};

}  // namespace navo::testing
