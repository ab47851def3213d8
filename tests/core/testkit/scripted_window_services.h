#pragma once
// The program's file chooser for window tests: answers from a queue ("" = cancelled) and
// records each request as "<mode> <kind>".

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "iobus/ui/console_window.h"

namespace navo::testing {

struct ScriptedWindowServices : ConsoleWindowServices {
    std::string GetFileName(std::string_view, std::string_view openSave, std::string_view kind) override {
        Asked.push_back(std::string(openSave) + " " + std::string(kind));
        if (Answers.empty()) return "";
        std::string a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void ShowHelp(int) override {}
    std::deque<std::string> Answers;
    std::vector<std::string> Asked;
};

}  // namespace navo::testing
