/*
 * Keeps each debugger menu item and its window in step. A triggered item calls its Show method,
 * which creates the window when there is none, connects its closed signal to the item's check
 * mark, loads it and brings it to the front, or closes it when the item is switched off. The
 * QPointers are the shared state: each turns null once its window is deleted, so the next show
 * starts with a new one.
 */
#include "debugger/ui/debugger_windows.h"

#include <QAction>

namespace navo {

namespace {

// Shows a loaded window in the normal state, in front.
void Present(QWidget* w) {
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    w->show();
    w->raise();
    w->activateWindow();
}

// Connects a checkable item to its switch.
template <typename Switch>
void ConnectItem(QObject* owner, QAction& item, Switch show) {
    // The triggered signal comes from the user's choice and not from setChecked, so the setChecked
    // calls in the Show methods and the closed handlers start no second show or close.
    item.setCheckable(true);
    QObject::connect(&item, &QAction::triggered, owner, [show](bool checked) { show(checked); });
}

}  // namespace

DebuggerWindows::DebuggerWindows(Machine& m, Disassembler& dis, MachineControl& control, DebuggerItems items)
    : m_(m), dis_(dis), control_(control), items_(items) {
    ConnectItem(this, items_.BreakPoints, [this](bool on) { ShowBreakPoints(on); });
    ConnectItem(this, items_.Trace, [this](bool on) { ShowTrace(on); });
    ConnectItem(this, items_.Display, [this](bool on) { ShowDisplay(on); });
    ConnectItem(this, items_.Console, [this](bool on) { ShowConsole(on); });
}

DebuggerWindows::~DebuggerWindows() {
    // The windows save their settings as they close.
    for (QWidget* w : std::initializer_list<QWidget*>{breakPoints_, trace_, display_, console_}) {
        if (w == nullptr) continue;
        // The closed handlers are cut off first, so closing here no longer touches the menu items.
        // The delete does not depend on the close being accepted: a console whose command waits in
        // a yield ignores it.
        w->disconnect(this);
        w->close();
        delete w;
    }
}

void DebuggerWindows::ShowBreakPoints(bool shown) {
    if (!shown) {
        if (breakPoints_ != nullptr) breakPoints_->close();
        return;
    }
    if (breakPoints_ == nullptr) {
        breakPoints_ = new BreakpointWindow(m_);
        connect(breakPoints_, &BreakpointWindow::closed, this, [this] { items_.BreakPoints.setChecked(false); });
        breakPoints_->Load();
    }
    Present(breakPoints_);
    // A click has checked the item already; this covers a call that comes from code.
    items_.BreakPoints.setChecked(true);
}

TraceWindow* DebuggerWindows::LoadTrace() {
    if (trace_ == nullptr) {
        trace_ = new TraceWindow(m_, dis_, control_);
        connect(trace_, &TraceWindow::closed, this, [this] { items_.Trace.setChecked(false); });
        trace_->Load();
    }
    return trace_;
}

void DebuggerWindows::ShowTrace(bool shown) {
    if (!shown) {
        if (trace_ != nullptr) trace_->close();
        return;
    }
    Present(LoadTrace());
    items_.Trace.setChecked(true);
}

void DebuggerWindows::AddLine(int32_t& stepCounter) { LoadTrace()->AddLine(stepCounter); }

void DebuggerWindows::ShowDisplay(bool shown) {
    if (!shown) {
        if (display_ != nullptr) display_->close();
        return;
    }
    if (display_ == nullptr) {
        display_ = new DisplayWindow(m_, dis_);
        connect(display_, &DisplayWindow::closed, this, [this] { items_.Display.setChecked(false); });
        display_->Load();
    }
    Present(display_);
    items_.Display.setChecked(true);
}

void DebuggerWindows::ShowConsole(bool shown) {
    if (!shown) {
        if (console_ != nullptr) console_->close();
        return;
    }
    if (console_ == nullptr) {
        console_ = new DebugConsoleWindow(m_, dis_, control_);
        connect(console_, &DebugConsoleWindow::closed, this, [this] { items_.Console.setChecked(false); });
        console_->Load();
    }
    Present(console_);
    items_.Console.setChecked(true);
}

void DebuggerWindows::RefreshDisplayIfShown() {
    // The item is tested too because a closed window, which has unchecked its item, still exists
    // until its deferred deletion runs.
    if (display_ == nullptr || !items_.Display.isChecked()) return;
    display_->RefreshDisplay();
    display_->RefreshRegDisplay();
}

void DebuggerWindows::RefreshMemoryView() {
    if (display_ != nullptr) display_->RefreshDisplay();
}

}  // namespace navo
