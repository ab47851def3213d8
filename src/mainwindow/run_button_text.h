#pragma once
// The run button's caption for each of its states, as the views show it (the button and
// the Run menu's entry).

#include <string_view>

#include "core/run_state.h"
#include "mainwindow/main_texts.h"

namespace navo {

constexpr std::string_view RunButtonText(RunButton button) {
    switch (button) {
        case RunButton::Run: return texts::kRun;
        case RunButton::Step: return texts::kStep;
        case RunButton::Cont: return texts::kCont;
        case RunButton::Stop: return texts::kStop;
        case RunButton::Wait: return texts::kWait;
    }
    return texts::kRun;
}

}  // namespace navo
