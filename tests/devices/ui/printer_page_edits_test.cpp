// The printer page under random edits around its display breaks: typed keys, deletions,
// pastes and drops, the Edit menu, a Clear, and edits made while a long paste goes in, each
// leaving the page, its copy and the TXT saved from it as a plain string given the same
// edits (tests/core/testkit/long_line_edits.h).
#include <QApplication>

#include "device_windows_fixture.h"
#include "devices/ui/printer_page_edit.h"
#include "testkit/long_line_edits.h"

namespace navo::testing {
namespace {

class PrinterPageEditsTest : public DeviceWindowsTest {};

TEST_F(PrinterPageEditsTest, RandomEditsAroundDisplayBreaksLeaveThePageAsAPlainString) {
    SetUpDevice(ConsolePrinter);
    PrinterWindow& w = FindWindow<PrinterWindow>("formPrinter");
    w.activateWindow();
    auto* page = Child<PrinterPageEdit>(w, "txtPage");
    page->setFocus();
    LongLineControl control = ControlOf(page);
    control.Menu = [&w](const char* edit) {
        const std::string name = edit;
        const char* item = name == kMenuCut ? "mnuEditCut" : name == kMenuPaste ? "mnuEditPaste"
                         : name == kMenuDelete ? "mnuEditDelete" : nullptr;
        if (item == nullptr) return false;
        // The menu as it opens: an item it offers disabled is not chosen.
        emit Menu(w, "Edit")->aboutToShow();
        if (!Item(w, item)->isEnabled()) return false;
        Item(w, item)->trigger();
        return true;
    };
    control.Clear = [&w] {
        Item(w, "mnuToolsClear")->trigger();
        return QString();
    };
    control.Saved = [&w] { return w.Console().PageText(); };
    control.OneByteCharacters = true;
    // Seeds that once failed: 825, Delete at a line cut back to its display break; 15756,
    // Delete with a display break alone selected.
    RunRandomEdits(control, 200, 12, {825, 15756});
    QApplication::clipboard()->clear();
}

}  // namespace
}  // namespace navo::testing
