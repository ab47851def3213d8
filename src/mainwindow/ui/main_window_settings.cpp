// The main window's life cycle: while it loads, the system applies the main settings to
// the machine and the window shows them in its menus and fields; the Save menu; and what
// it writes and closes when it unloads.
#include <QApplication>

#include "core/util/ui/window_place.h"
#include "iobus/console_window_common.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/ui/about_box.h"
#include "mainwindow/ui/main_window.h"

namespace navo {

void MainWindow::Load() {
    panel_->SetVersionText(QStringLiteral("V") + VersionText());
    sys_.ApplyMainSettings();
    ShowSettings();
    SetLabels();
    RestorePosition();
    sys_.ApplyConsoleTypes();
}

// The processor, map and unused-port checks follow the machine's selectors; the rest are
// set here.
void MainWindow::ShowSettings() {
    menus_.mnuD80IDEIOWaitEnabled->setChecked(io_.Wait.D80ideIOWaitEnabled);
    menus_.mnuUseZilogNmemonics->setChecked(dis_.UseZilogMnemonics);
    PanelModel().ShowGoto();
    disks_->ShowSettings();
}

void MainWindow::RestorePosition() {
    sys_.ReadMainSettings(SettingsRead::Position);
    // The stored place is the inner area's top left; with none the window manager places
    // the window.
    if (settings_.WindowTop && settings_.WindowLeft)
        PlaceAtStored(*this, QPoint(*settings_.WindowLeft / kTwipsPerPixel, *settings_.WindowTop / kTwipsPerPixel),
                      PlaceCorner::Client);
}

void MainWindow::SaveGotoSettings() { sys_.WriteMainSettings(SettingsWrite::Goto); }

void MainWindow::SaveResetSettings() { sys_.WriteMainSettings(SettingsWrite::Reset); }

void MainWindow::SaveCoMemSettings() { sys_.WriteMainSettings(SettingsWrite::CoMem); }

void MainWindow::SaveLoadSettings() { sys_.WriteMainSettings(SettingsWrite::Load); }

void MainWindow::SaveBootSettings() { sys_.WriteMainSettings(SettingsWrite::Boot); }

void MainWindow::SyncSettings() {
    if (host_.Settings().Sync()) return;
    host_.MessageBox(texts::kSettingsNotSaved + host_.Settings().FileName().toStdString() + ".",
                     texts::kAppTitle, MsgButtons::Ok, MsgIcon::Warning);
}

void MainWindow::SaveAllSettings() {
    disks_->SaveDriveProperties();
    SaveLoadSettings();
    SaveGotoSettings();
    SaveCoMemSettings();
    SaveResetSettings();
    SaveBootSettings();
}

void MainWindow::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // The place is kept only from the normal state: a minimised or maximised window
    // leaves the one stored before.
    settings_.WindowTop.reset();
    settings_.WindowLeft.reset();
    if (windowState() == Qt::WindowNoState) {
        settings_.WindowTop = geometry().top() * kTwipsPerPixel;
        settings_.WindowLeft = geometry().left() * kTwipsPerPixel;
    }
    sys_.SaveSettingsAtExit();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isWindow() && w->isVisible()) w->close();
    SyncSettings();
    // The program ends: the run loop returns, and no wait keeps it inside a pass.
    RunState& r = m_.Run;
    r.QuitRequested = true;
    r.Running = false;
    r.IOWaitActive = false;
    io_.Wait.ClearInputWait();
}

}  // namespace navo
