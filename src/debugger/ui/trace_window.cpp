/*
 * Shows a trace table in a text view, with menus that save, copy, rebuild and configure it. The
 * page model holds the text and the options; the view mirrors the text, and the menu marks are set
 * again from the model after an option changes. A rebuild is given a yield callback, so user input
 * can arrive while it is still running. Key and mouse presses therefore cancel the work in
 * progress, a second rebuild is refused, and a close waits until the running one has returned.
 * Load fills the window from kept settings, and UnloadWindow stores them again.
 */
#include "debugger/ui/trace_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <cerrno>

#include "core/host/binary_io.h"
#include "debugger/ui/window_font.h"

namespace navo {

namespace {

// Load and UnloadWindow must name the same section, or the window's place would not be found
// again.
constexpr const char* kSection = "Trace";

}  // namespace

// The page gets Yield as a callback rather than the control itself, and the lambda holds a
// reference, so the control must outlive the page.
TraceWindow::TraceWindow(Machine& m, Disassembler& dis, MachineControl& control, QWidget* parent)
    : ConsoleWindow(m.Host, parent), m_(m), control_(control), page_(m, dis, [&control] { control.Yield(); }) {
    setObjectName(QStringLiteral("formTrace"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Trace Table"));
    view_ = new RichTextView(page_.Page, this);
    view_->setObjectName(QStringLiteral("txtPage"));
    view_->setFont(DesignedPaneFont());
    view_->KeyHandler = [this](QKeyEvent*) {
        page_.Cancel();
        return false;  // the page still moves its caret
    };
    view_->MousePressed = [this](QMouseEvent* e) {
        page_.Cancel();
        // The popup is the menu bar's own Edit menu, so its aboutToShow handler sets the enabled
        // items here too.
        if (e->button() == Qt::RightButton) edit_->popup(e->globalPosition().toPoint());
    };
    setCentralWidget(view_);
    BuildMenus();
    resize(640, 400);
}

void TraceWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    AddItem(file, "Save as TXT ...", "mnuFileSaveAsTXT", [this] { SaveAs(false); });
    AddItem(file, "Save As RTF ...", "mnuSaveAsRTF", [this] { SaveAs(true); });

    edit_ = menuBar()->addMenu(QStringLiteral("Edit"));
    edit_->setObjectName(QStringLiteral("mnuEdit"));
    AddItem(edit_, "Clear Table", "mnuClearTable", [this] { page_.ClearTable(); });
    edit_->addSeparator();
    AddItem(edit_, "Refresh", "mnuEditRefresh", [this] { Rebuild(&TracePage::Refresh); });
    edit_->addSeparator();
    copy_ = AddItem(edit_, "Copy", "mnuEditCopy", [this] {
        view_->SelectionToModel();
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(FromScreenText(page_.Page.SelText()));
    });
    edit_->addSeparator();
    selectAll_ = AddItem(edit_, "Select All", "mnuEditSelectAll", [this] {
        page_.Page.Select(0, page_.Page.Length());
        // Selecting in the model does not move the view's caret, so the view has to be brought in
        // line afterwards.
        view_->SyncCursor();
    });
    connect(edit_, &QMenu::aboutToShow, this, [this] {
        view_->SelectionToModel();
        copy_->setEnabled(page_.Page.SelLength() > 0);
        selectAll_->setEnabled(page_.Page.Length() > 0);
    });

    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    AddItem(options, "Steps ...", "mnusteps", [this] { page_.AskSteps(); });
    options->addSeparator();
    mute_ = AddItem(options, "Muti-Step Mute", "mnuMute", [this] { page_.Mute = mute_->isChecked(); }, true);
    options->addSeparator();
    const char* captions[3] = {"PC Only", "8080 Only", "Z80"};
    const char* names[3] = {"mnuPConly", "mnu8080only", "mnuZ80"};
    for (int i = 0; i < 3; ++i) {
        // The index doubles as the TraceDisplay value, so captions must stay in the enum's order:
        // the third item, "Z80", passes 2. Clicking an item that is already checked would uncheck
        // it, and ShowOptions puts the mark back.
        display_[i] = AddItem(options, captions[i], names[i], [this, i] {
            page_.SetDisplayType(static_cast<TraceDisplay>(i));
            ShowOptions();
        }, true);
    }
    options->addSeparator();
    forward_ = AddItem(options, "Print Forward", "mnuForward", [this] {
        page_.SetDirection(TraceDirection::Forward);
        ShowOptions();
    }, true);
    backward_ = AddItem(options, "Print Backward", "mnuBackward", [this] {
        page_.SetDirection(TraceDirection::Backward);
        ShowOptions();
    }, true);

    QAction* refresh = menuBar()->addAction(QStringLiteral("Refresh"));
    refresh->setObjectName(QStringLiteral("mnuRefresh"));
    connect(refresh, &QAction::triggered, this, [this] { Rebuild(&TracePage::Refresh); });
    backtrace_ = menuBar()->addAction(QStringLiteral("Add Backtrace"));
    backtrace_->setObjectName(QStringLiteral("mnuGoBackward"));
    connect(backtrace_, &QAction::triggered, this, [this] { Rebuild(&TracePage::AddBacktrace); });
}

void TraceWindow::Load() {
    page_.Load();
    ShowOptions();
    RestorePlacement(kSection, true);
    // Stops are columns times the width of "W": at 8 pixels a "W", column 20 falls at 160.
    view_->SetTabColumns({20, 29, 36, 46, 56, 66}, DesignedPaneFont());
    view_->Reload();
}

void TraceWindow::ShowOptions() {
    for (int i = 0; i < 3; ++i) display_[i]->setChecked(static_cast<int>(page_.Display) == i);
    forward_->setChecked(page_.Direction == TraceDirection::Forward);
    backward_->setChecked(page_.Direction == TraceDirection::Backward);
    mute_->setChecked(page_.Mute);
    backtrace_->setVisible(page_.BacktraceOffered());
}

// Runs one page command with the view detached, so the edits are not mirrored one by one; Attach
// then loads the finished text once. The busy test comes before Detach because a menu click can
// arrive while an outer call is yielding. A close put off meanwhile is carried out last, when the
// command no longer uses the page.
void TraceWindow::Rebuild(void (TracePage::*command)()) {
    if (page_.RebuildBusy) return;
    view_->Detach();
    (page_.*command)();
    view_->Attach();
    if (closePending_) close();
}

void TraceWindow::SaveAs(bool rich) {
    const std::string path = control_.GetFileName("", "Save", rich ? "rtf" : "txt", "Default");
    if (path.empty()) return;
    const std::string text = rich ? RichTextFile(page_.Page) : page_.Page.Text();
    std::string error;
    if (!WriteFileReplacing(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error)) {
        // With errno 13 the message reads "Error # 13"; with errno 0 it falls back to 75.
        const int number = errno != 0 ? errno : 75;
        m_.Host.MessageBox("Error # " + std::to_string(number) + " was generated by Navo\r" + error,
                           rich ? "Save As RTF Error" : "Save As TXT Error", MsgButtons::Ok);
    }
}

void TraceWindow::keyPressEvent(QKeyEvent* event) {
    page_.Cancel();
    ConsoleWindow::keyPressEvent(event);
}

// Closing deletes the window, and the page with it, so during a rebuild the close is only noted
// and the work cancelled; Rebuild closes again once the command returns.
void TraceWindow::closeEvent(QCloseEvent* event) {
    if (page_.RebuildBusy) {
        page_.Cancel();
        closePending_ = true;
        event->ignore();
        return;
    }
    ConsoleWindow::closeEvent(event);
}

void TraceWindow::UnloadWindow() {
    page_.Save();
    SavePlacement(kSection, true);
    // Emitted after both saves, so a directly connected receiver finds them done.
    emit closed();
}

}  // namespace navo
