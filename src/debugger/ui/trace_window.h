// The trace window "Trace Table": the page over the trace page model with its File, Edit
// and Options menus and the "Refresh" and "Add Backtrace" items of the menu bar, the page
// saved as plain or rich text, and the settings of the "Trace" section. A key or a mouse
// press stops a rebuild in progress; closing the window during one only asks it to stop,
// and the window closes when it has returned.
#pragma once

#include "debugger/machine_control.h"
#include "debugger/trace_page.h"
#include "debugger/ui/rich_text_view.h"
#include "iobus/ui/console_window.h"

class QActionGroup;

namespace navo {

class TraceWindow : public ConsoleWindow {
    Q_OBJECT
public:
    TraceWindow(Machine& m, Disassembler& dis, MachineControl& control, QWidget* parent = nullptr);

    TracePage& Page() { return page_; }
    void Load();
    // The run loop's call after a traced instruction.
    void AddLine(int32_t forcePrint) { page_.AddLine(forcePrint); }

signals:
    void closed();

protected:
    void UnloadWindow() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    // Runs a rebuild with the view detached, then shows the page.
    void Rebuild(void (TracePage::*command)());
    void ShowOptions();
    void SaveAs(bool rich);

    Machine& m_;
    MachineControl& control_;
    TracePage page_;
    RichTextView* view_;
    QMenu* edit_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* selectAll_ = nullptr;
    QAction* mute_ = nullptr;
    QAction* display_[3] = {};
    QAction* forward_ = nullptr;
    QAction* backward_ = nullptr;
    QAction* backtrace_ = nullptr;
    bool closePending_ = false;
};

}  // namespace navo
