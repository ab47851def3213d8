/*
 * Hooks the configuration dialogs into the main window's existing menus and runs each one on
 * demand. The constructor looks menus up by object name and skips those it can't find. Dialogs are
 * created on the stack for one showing, working on the machine, bus and boards held here by
 * reference or pointer, so those must outlive this object. Two File items load interrupt files
 * straight into the live machine with no dialog but the file chooser.
 */
#include "ioconfig/ui/ioconfig_windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/util/ui/top_most_window.h"
#include "ioconfig/interrupt_files.h"
#include "ioconfig/ui/board_config_dialog.h"
#include "ioconfig/ui/devices_dialog.h"
#include "ioconfig/ui/interrupts_dialog.h"
#include "ioconfig/ui/io_props_dialog.h"
#include "ioconfig/ui/remap_dialog.h"

namespace navo {

namespace {

// The menu becomes the action's parent and so deletes it, but the action is not yet listed in the
// menu; InsertItems does that.
QAction* NewItem(QMenu* menu, const char* caption, const char* name) {
    auto* action = new QAction(QString::fromLatin1(caption), menu);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Puts the actions (null: a separator) before `before`, or at the end when it is null.
void InsertItems(QMenu* menu, QAction* before, std::initializer_list<QAction*> items) {
    // Every item goes before the same action, so they keep the order of the list: A and B before X
    // give A, B, X.
    for (QAction* item : items) {
        if (item == nullptr) menu->insertSeparator(before);
        else menu->insertAction(before, item);
    }
}

}  // namespace

// The connections last as long as the window and their lambdas hold `this`, so this object must
// not be destroyed while the menus can still be used.
IoConfigWindows::IoConfigWindows(QMainWindow& window, Machine& m, IoSystem& io, TUART* tuart,
                                 FloppyConfig* floppies, Hooks hooks)
    : window_(window), m_(m), io_(io), tuart_(tuart), floppies_(floppies), hooks_(std::move(hooks)) {
    QMenuBar* bar = window.menuBar();
    if (QMenu* file = bar->findChild<QMenu*>(QStringLiteral("mnuFile"))) {
        QAction* loadIda = NewItem(file, "Load Interrupt Assignments ...", "mnuLoadInterruptAssignments");
        QAction* loadIrs = NewItem(file, "Load Interrupt Reset Values ...", "mnuLoadInterruptResetValues");
        QObject::connect(loadIda, &QAction::triggered, &window, [this] { LoadAssignmentsDirect(); });
        QObject::connect(loadIrs, &QAction::triggered, &window, [this] { LoadResetSettingsDirect(); });
        // If mnuClearMemory is not found the result is null and the items go to the end of the
        // menu. The closing null adds a separator after them.
        InsertItems(file, bar->findChild<QAction*>(QStringLiteral("mnuClearMemory")), {loadIda, loadIrs, nullptr});
    }
    if (QMenu* configure = bar->findChild<QMenu*>(QStringLiteral("mnuConfigure"))) {
        QAction* boards = NewItem(configure, "I/O Devices Assignments...", "mnuIOconfig");
        QObject::connect(boards, &QAction::triggered, &window, [this] { ShowIOConfig(); });
        QAction* interrupts =
            NewItem(configure, "Interrupt Assignments and Reset Values ...", "mnuConfigInterrupts");
        QAction* remap = NewItem(configure, "Remap IO Ports ...", "mnuRemapIO");
        QObject::connect(interrupts, &QAction::triggered, &window, [this] { ShowInterrupts(); });
        QObject::connect(remap, &QAction::triggered, &window, [this] { ShowRemap(); });
        // The new actions are not listed yet, so this is still the first of the old entries, or
        // null for an empty menu.
        QAction* first = configure->actions().isEmpty() ? nullptr : configure->actions().first();
        InsertItems(configure, first, {boards, nullptr, interrupts, nullptr, remap, nullptr});
    }
    if (QMenu* devices = bar->findChild<QMenu*>(QStringLiteral("mnuDevices"))) {
        QAction* consoles = NewItem(devices, "Generic Devices ...", "mnuConsoles");
        QObject::connect(consoles, &QAction::triggered, &window, [this] { ShowDevices(); });
        QMenu* configure = devices->findChild<QMenu*>(QStringLiteral("mnuConfigure"));
        const QList<QAction*> items = devices->actions();
        // Looks for the entry that follows the Configure submenu. With entries A, Configure, B,
        // `at` is 1 and `after` is B; if Configure is last or absent, `after` is null and the item
        // goes to the end.
        const qsizetype at = configure != nullptr ? items.indexOf(configure->menuAction()) : -1;
        QAction* after = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
        InsertItems(devices, after, {nullptr, consoles});
    }
}

bool IoConfigWindows::ShowIOProps(DevicePropsValues& values) {
    QtDevicePropsDialog dialog(
        m_.Host,
        [this](const char* openSave) {
            const std::string path = hooks_.GetFileName(openSave, "PIO");
            // The title is asked for only after a real choice, because the hook reports the file
            // chosen last and would otherwise name an earlier one.
            return std::make_pair(path, path.empty() ? std::string() : hooks_.FileTitle());
        },
        DialogOwner(&window_));
    return dialog.ShowIOProps(values);
}

void IoConfigWindows::ShowDevices() {
    // The CRT limit is read at each opening, so the dialog gets the value current at that time.
    DevicesDialog dialog(m_, io_, hooks_.MaxCRTs(), &window_);
    dialog.Run();
}

void IoConfigWindows::ShowIOConfig() {
    {
        BoardConfigDialog dialog(m_, io_, tuart_, floppies_, &window_);
        dialog.exec();
    }
    // Runs after the dialog is gone, whichever way it was closed, and only when there is a floppy
    // configuration.
    if (floppies_ != nullptr) floppies_->ApplyFDC16DipSwitches();
}

void IoConfigWindows::ShowInterrupts() {
    InterruptsDialog dialog({m_, io_, tuart_}, m_.Host,
                            [this](const char* openSave, const char* kind) { return hooks_.GetFileName(openSave, kind); },
                            &window_);
    dialog.ShowInterrupts();
}

void IoConfigWindows::ShowRemap() {
    RemapDialog dialog(io_.Router, m_.Host, &window_);
    dialog.exec();
}

void IoConfigWindows::LoadAssignmentsDirect() {
    const std::string path = hooks_.GetFileName("Open", "IDA");
    InterruptTargets live{m_, io_, tuart_};
    // The navo:: prefix is needed: inside this class the plain name finds the member function,
    // which hides the free one.
    if (!path.empty()) navo::LoadAssignmentsDirect(m_.Host, live, path);
}

void IoConfigWindows::LoadResetSettingsDirect() {
    const std::string path = hooks_.GetFileName("Open", "IRS");
    InterruptTargets live{m_, io_, tuart_};
    if (!path.empty()) navo::LoadResetSettingsDirect(m_.Host, live, path);
}

}  // namespace navo
