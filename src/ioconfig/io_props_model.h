#pragma once
// The I/O properties dialog without its window: the four bit-and-level groups with the
// masks and values that follow them, the status text, the data-invert boxes, the device
// type list with its presets, the checks of OK and "Save Settings", and the device
// properties file (.pio).
//
// The window shows what the model holds and forwards each user action to it; the model
// tells no window anything, so after an action the view redraws from the model.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/platform.h"
#include "iobus/device_props_dialog.h"
#include "ioconfig/field_state.h"
#include "ioconfig/io_type_presets.h"

namespace navo {

// A .pio file: the options of the four groups, the status value and the invert flags.
inline constexpr uint32_t kIOPropsMagic = 0x8DE63AFC;      // 32 bytes
inline constexpr uint32_t kIOPropsMagicNoInvert = 0x41FEA2E8;  // 28 bytes, no invert flags
inline constexpr uint32_t kIOPropsMagicReadyOnly = 0x14EF2A8E;  // 20 bytes, no enable groups
inline constexpr std::size_t kIOPropsFileSize = 32;

class IOPropsModel {
public:
    // The dialog's public variables (ReturnValue apart) and its caption.
    DevicePropsValues V;
    int ReturnValue = 0;

    // The controls.
    std::array<int, kPropsGroupCount> Bit{};    // 0 to 7, 8 for N/A (enable groups only)
    std::array<int, kPropsGroupCount> State{};  // 0 Zero, 1 One
    std::string StatusText;
    bool InInvertChecked = false;
    bool OutInvertChecked = false;
    int ListEntry = -1;  // the type list's current entry; -1 none

    // FillPropertyControls from the values the caller handed over.
    void Fill(const DevicePropsValues& values);
    // The two interrupt-enable frames are shown except for the cassette.
    bool EnableGroupsShown() const;

    // User actions; each but the invert boxes turns the type into Custom.
    void ChooseBit(int group, int bit);
    void ChooseState(int group, int state);
    void EditStatusText(const std::string& text);
    void ChooseListEntry(int entry);
    void SetInInvert(bool on) { InInvertChecked = on; }
    void SetOutInvert(bool on) { OutInvertChecked = on; }

    FieldState StatusState() const;
    uint8_t Mask(int group) const;
    uint8_t Value(int group) const;

    // OK: checks, applies, ReturnValue 1; false (and the "Error in Input" box) when the
    // status text is invalid. Cancel: ReturnValue 0.
    bool Ok(Platform& host);
    void Cancel() { ReturnValue = 0; }
    // Checks, applies and writes the thirteen keys into section SettingsSection.
    bool SaveSettings(Platform& host);

    // The file commands after the file dialog: the extension test, then the file. A load
    // that succeeds makes the type Custom named `fileTitle`.
    bool LoadFromFile(Platform& host, const std::string& path, const std::string& fileTitle);
    bool SaveToFile(Platform& host, const std::string& path);
    // The file's bytes, read as LoadFromFile reads them after the extension test.
    bool LoadFromBytes(Platform& host, std::span<const uint8_t> bytes, const std::string& fileTitle);
    // The .pio bytes of the current controls.
    std::vector<uint8_t> EncodeFile() const;
    // "Save To File" first checks the status text: false with the "Error in Input" box.
    bool CheckBeforeSave(Platform& host) const;

private:
    void SelectBit(int group, int bit);
    void SelectState(int group, int state);
    void Recompute(int group);
    void SetIOtype(int n);
    void SelectList(int entry);
    void ApplyPreset(int entry);
    void SetStatusText(const std::string& text);
    std::string ValidateInput(bool& ok) const;
    void ApplyControls();
    // Reads the bytes into the controls, option by option; false after a message.
    bool ReadFile(Platform& host, std::span<const uint8_t> bytes);

    bool loading_ = false;  // LoadingControls
};

}  // namespace navo
