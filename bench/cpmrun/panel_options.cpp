// The options of the hand-operated panels: a panel set without a window, bound to the bus,
// read from a panel file before the run as "Load From File ..." does and written after it
// as "Save to File ..." does. Nobody flips its switches, so an I/O wait ends at once.

#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "iobus/hand_panels.h"

namespace navo::cpmrun {

namespace {

// Made by the first panel option; opened at initialisation like the window.
struct PanelSet {
    explicit PanelSet(Session& s) : Panels(s.M, s.Io.Router) {
        Panels.WaitsForUser = false;
        s.Io.Router.Panels = &Panels;
        s.InitSteps.push_back([this](Session&) {
            Panels.Open();
            return true;
        });
    }
    HandPanels Panels;
};

PanelSet& ThePanelSet(Session& s, PanelSet*& set) {
    if (set == nullptr) set = &s.Own<PanelSet>(s);
    return *set;
}

}  // namespace

void AddPanelOptions(OptionTable& table, Session& session) {
    auto set = std::make_shared<PanelSet*>(nullptr);
    table.Add({"--panels", "FILE.iop", "read a hand-operated panel set (.iop/.iopanel) and bind it to its ports",
               [set](Session& s, const std::vector<std::string>& a) {
                   PanelSet& panels = ThePanelSet(s, *set);
                   s.InitSteps.push_back([&panels, path = a[0]](Session& s) {
                       if (panels.Panels.LoadFromFile(path)) return true;
                       s.ExitCode = kExitNoInput;
                       return false;
                   });
                   return std::string();
               }});
    table.Add({"--save-panels", "FILE.iop", "write the panel set with its values after the run",
               [set](Session& s, const std::vector<std::string>& a) {
                   PanelSet& panels = ThePanelSet(s, *set);
                   s.EndSteps.push_back([&panels, path = a[0]](Session& s) {
                       if (panels.Panels.SaveToFile(path)) return true;
                       s.ExitCode = kExitOutputFailed;
                       return false;
                   });
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
