#pragma once
// The program's file chooser for tests: answers from a queue ("" = cancelled) and records
// each request as "<mode> <kind>".

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace navo::testing {

struct ScriptedFileChooser {
    std::string Choose(std::string_view mode, std::string_view kind) {
        Asked.push_back(std::string(mode) + " " + std::string(kind));
        if (Answers.empty()) return "";
        std::string a = Answers.front();
        Answers.pop_front();
        return a;
    }
    std::deque<std::string> Answers;
    std::vector<std::string> Asked;
};

}  // namespace navo::testing
