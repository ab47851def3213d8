#pragma once
// The program's file chooser and help for window tests: the chooser answers from a script
// (scripted_file_chooser.h).

#include "iobus/ui/console_window.h"
#include "scripted_file_chooser.h"

namespace navo::testing {

struct ScriptedWindowServices : ConsoleWindowServices, ScriptedFileChooser {
    std::string GetFileName(std::string_view, std::string_view openSave, std::string_view kind) override {
        return Choose(openSave, kind);
    }
    void ShowHelp(int) override {}
};

}  // namespace navo::testing
