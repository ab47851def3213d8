// The options of the hand-operated panels: a panel set bound to the bus, read from a panel
// file before the run as "Load From File ..." does and written after it as "Save to File
// ..." does. Without a window nobody flips its switches, so an I/O wait ends at once; with
// --window the set is shown in its real window, and a wait holds the guest until the
// user clicks the wait lamp or closes the window.

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "iobus/hand_panel_files.h"
#include "iobus/hand_panels.h"
#include "iobus/ui/hand_panels_window.h"

namespace navo::cpmrun {

namespace {

// The machine's panel set, taken by the first panel option; opened at initialisation as
// the window opens.
struct PanelSet {
    explicit PanelSet(Session& s) : Panels(s.System.Panels) {
        // After --window has made the application (its step goes first).
        s.AttachSteps.push_back([this](Session&) {
            Windowed = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
            Panels.WaitsForUser = Windowed;
            return true;
        });
        s.InitSteps.push_back([this](Session& s) {
            if (!Windowed) {
                Panels.Open();
                return true;
            }
            Window = new HandPanelsWindow(Panels, s.M, [](bool save) {
                return (save ? QFileDialog::getSaveFileName() : QFileDialog::getOpenFileName()).toStdString();
            });
            Window->Load();
            Window->show();
            return true;
        });
    }
    // After every end step (the save among them), while the application still exists: it
    // was made before this set.
    ~PanelSet() { delete Window.data(); }
    HandPanels& Panels;
    bool Windowed = false;
    QPointer<HandPanelsWindow> Window;
};

PanelSet& ThePanelSet(Session& s, PanelSet*& set) {
    if (set == nullptr) set = &s.Own<PanelSet>(s);
    return *set;
}

}  // namespace

void AddPanelOptions(OptionTable& table, Session& session) {
    auto set = std::make_shared<PanelSet*>(nullptr);
    table.Add({"--panels", "FILE.iop", InputFile(),
               "read a hand-operated panel set (.iop/.iopanel) and bind it to its ports",
               [set](Session& s, const std::vector<std::string>& a) {
                   PanelSet& panels = ThePanelSet(s, *set);
                   s.InitSteps.push_back([&panels, path = a[0]](Session& s) {
                       if (panels.Panels.LoadFromFile(path)) return true;
                       return s.Refuse(kExitNoInput);
                   });
                   return std::string();
               }});
    table.Add({"--save-panels", "FILE.iop", OutputFile(kPanelsFileEndings), "write the panel set with its values after the run",
               [set](Session& s, const std::vector<std::string>& a) {
                   PanelSet& panels = ThePanelSet(s, *set);
                   s.EndSteps.push_back([&panels, path = a[0]](Session& s) {
                       if (panels.Panels.SaveToFile(path)) return true;
                       return s.Refuse(kExitOutputFailed);
                   });
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
