#pragma once
// What the memory image and definition files need of the program around them: message
// boxes, the progress window, and a yield that lets pending window events run (the
// execution address is the machine's go-to address, Machine::Goto). The commands also need
// the file dialog and the load/save dialog. The Qt program implements both; tests and
// navo-cpmrun have their own.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform.h"
#include "disassembler/load_save_values.h"

namespace navo {

class MemoryFileHost {
public:
    virtual ~MemoryFileHost() = default;
    virtual MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons = MsgButtons::Ok,
                                 MsgIcon icon = MsgIcon::None) = 0;
    // The progress window: shown with a title, its bar moved, closed again. The user
    // cannot close it.
    virtual void ShowProgress(std::string_view title) = 0;
    virtual void SetProgressRange(int32_t minimum, int32_t maximum) = 0;
    virtual void SetProgressValue(int32_t value) = 0;
    virtual void CloseProgress() = 0;
    virtual void Yield() = 0;
};

class MemoryCommandHost : public MemoryFileHost {
public:
    // The file dialog for a file kind ("loadfiles", "savefiles", "ioRemapfiles", "RWE",
    // "DAD"); openSave "Open" or "Save". "" when the user cancelled.
    virtual std::string GetFileName(std::string_view openSave, std::string_view kind) = 0;
    // The load/save dialog in one half ("load" or "save") or, with justProperties, both;
    // true after OK, when `values` holds what the user confirmed.
    virtual bool ShowLoadSave(bool justProperties, std::string_view loadSaveType, LoadSaveValues& values) = 0;
    // After a load: the display window is redrawn when it is shown.
    virtual void RefreshDisplay() = 0;
};

}  // namespace navo
