// What the debugger asks of the program around it: the main window's go and reset, its
// file dialog, the display window's refresh, the yield that lets pending window events
// run, and the captions of the loaded windows. The Qt program answers through the main
// window; navo-cpmrun and the tests have their own. (The go-to address and bank that go
// and rst default to are the machine's, Machine::Goto.)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace navo {

class MachineControl {
public:
    virtual ~MachineControl() = default;
    // PC and bank as given, then run, or only stand there in single-step mode.
    virtual void GoExe(uint32_t address, uint8_t bank) = 0;
    // Resets processor and devices, then runs, or stands in single-step mode.
    virtual void ResetExe() = 0;
    // The file dialog for a file kind ("txt", "rtf", "dad"); openSave "Open" or "Save" in
    // any case; "" when the user cancelled.
    virtual std::string GetFileName(std::string_view suggested, std::string_view openSave,
                                    std::string_view extension, std::string_view dialogTitle) = 0;
    // Redraws the memory view of the display window (its caller knows it is open).
    virtual void RefreshDisplay() = 0;
    virtual void Yield() = 0;
    // The caption of every loaded window, hidden ones included.
    virtual std::vector<std::string> FormCaptions() = 0;
};

}  // namespace navo
