#include "mainwindow/command_guard.h"

#include <new>

#include "core/file_utils.h"
#include "mainwindow/main_texts.h"

namespace navo {

namespace {
constexpr int kOutOfMemory = 7;
}

bool RunGuarded(BoxService& boxes, const std::function<bool()>& command, bool onFailure) {
    try {
        return command();
    } catch (const std::bad_alloc&) {
        boxes.MessageBox(ErrorReportText(kOutOfMemory, texts::kAppTitle, "Out of memory"), "Error", MsgButtons::Ok,
                         MsgIcon::Critical);
        return onFailure;
    }
}

}  // namespace navo
