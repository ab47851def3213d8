// The I/O configuration options: the interrupt wiring files loaded straight into the
// machine as the File menu does, saved as the interrupt dialog's save entries do from a
// dialog filled with the live values, and a device's I/O properties loaded from or saved
// to a .pio file through the I/O properties dialog's model. They act in command-line order
// after initialisation; their messages go to standard error.

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "ioconfig/extension_check.h"
#include "ioconfig/interrupt_config_model.h"
#include "ioconfig/interrupt_files.h"
#include "ioconfig/io_props_model.h"

namespace navo::cpmrun {

namespace {

InterruptTargets LiveTargets(Session& s) { return {s.M, s.Io, &s.System.Boards.RealHard.TUARTBoard}; }

// The dialog as the device layer opens it: fills the model, runs `action` on it, and
// answers OK when the action says so.
class ScriptedPropsDialog : public DevicePropsDialog {
public:
    ScriptedPropsDialog(Platform& host, std::function<bool(IOPropsModel&)> action)
        : host_(host), action_(std::move(action)) {}
    bool ShowIOProps(DevicePropsValues& values) override {
        IOPropsModel model;
        model.Fill(values);
        if (!action_(model) || !model.Ok(host_)) return false;
        values = model.V;
        return true;
    }

private:
    Platform& host_;
    std::function<bool(IOPropsModel&)> action_;
};

// Runs the device's I/O properties dialog with `action`; false when it did not succeed.
bool WithDeviceProps(Session& s, int device, const std::function<bool(IOPropsModel&)>& action) {
    bool succeeded = false;
    ScriptedPropsDialog dialog(s.Host, [&](IOPropsModel& model) {
        succeeded = action(model);
        return succeeded;
    });
    DevicePropsDialog* before = s.Io.Devices.PropsDialog;
    s.Io.Devices.PropsDialog = &dialog;
    s.Io.Devices.ShowDeviceProps(device);
    s.Io.Devices.PropsDialog = before;
    return succeeded;
}

std::string DeviceArgument(const std::string& text, int& device) {
    uint64_t n = 0;
    if (!ParseUnsigned(text, kDeviceCount - 1, n)) return "a device number 0 to 15";
    device = static_cast<int>(n);
    return {};
}

}  // namespace

void AddIoConfigOptions(OptionTable& table, Session&) {
    table.Add({"--load-ida", "FILE.ida", InputFile(), "load interrupt device assignments straight into the machine",
               [](Session& s, const std::vector<std::string>& a) {
                   s.InitSteps.push_back([path = a[0]](Session& s) {
                       InterruptTargets live = LiveTargets(s);
                       return LoadAssignmentsDirect(s.Host, live, path) || s.Refuse(kExitNoInput);
                   });
                   return std::string();
               }});
    table.Add({"--load-irs", "FILE.irs", InputFile(), "load interrupt reset settings straight into the stubs",
               [](Session& s, const std::vector<std::string>& a) {
                   s.InitSteps.push_back([path = a[0]](Session& s) {
                       InterruptTargets live = LiveTargets(s);
                       return LoadResetSettingsDirect(s.Host, live, path) || s.Refuse(kExitNoInput);
                   });
                   return std::string();
               }});
    table.Add({"--save-ida", "FILE.ida", OutputFile(kIdaFileEndings),
               "save the live interrupt device assignments as the interrupt dialog does",
               [](Session& s, const std::vector<std::string>& a) {
                   s.InitSteps.push_back([path = a[0]](Session& s) {
                       InterruptConfigModel dialog(LiveTargets(s));
                       dialog.Fill();
                       return dialog.SaveAssignmentsToFile(s.Host, [&] { return path; }) ||
                              s.Refuse(kExitOutputFailed);
                   });
                   return std::string();
               }});
    table.Add({"--save-irs", "FILE.irs", OutputFile(kIrsFileEndings),
               "save the live interrupt reset settings as the interrupt dialog does",
               [](Session& s, const std::vector<std::string>& a) {
                   s.InitSteps.push_back([path = a[0]](Session& s) {
                       InterruptConfigModel dialog(LiveTargets(s));
                       dialog.Fill();
                       return dialog.SaveResetSettingsToFile(s.Host, [&] { return path; }) ||
                              s.Refuse(kExitOutputFailed);
                   });
                   return std::string();
               }});
    table.Add({"--device-props", "N FILE.pio", InputFile(1),
               "load a .pio file into device N's I/O properties dialog and press OK when it loaded",
               [](Session& s, const std::vector<std::string>& a) {
                   int device = 0;
                   if (std::string e = DeviceArgument(a[0], device); !e.empty()) return e;
                   s.InitSteps.push_back([device, path = a[1]](Session& s) {
                       const std::string title = std::filesystem::path(path).filename().string();
                       return WithDeviceProps(s, device,
                                              [&](IOPropsModel& m) { return m.LoadFromFile(s.Host, path, title); }) ||
                              s.Refuse(kExitNoInput);
                   });
                   return std::string();
               }});
    table.Add({"--save-device-props", "N FILE.pio", OutputFile(kPioFileEndings, 1),
               "\"Save To File\" from device N's I/O properties dialog",
               [](Session& s, const std::vector<std::string>& a) {
                   int device = 0;
                   if (std::string e = DeviceArgument(a[0], device); !e.empty()) return e;
                   s.InitSteps.push_back([device, path = a[1]](Session& s) {
                       bool saved = false;
                       WithDeviceProps(s, device, [&](IOPropsModel& m) {
                           saved = m.CheckBeforeSave(s.Host) && m.SaveToFile(s.Host, path);
                           return false;  // then Cancel: the device keeps its values
                       });
                       return saved || s.Refuse(kExitOutputFailed);
                   });
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
