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
    PanelModel().EditField(PanelField::ExecutionAddress, settings_.ExecutionAddress);
    PanelModel().EditField(PanelField::ExecutionBank, settings_.ExecutionBank);
    disks_->ShowSettings();
}

void MainWindow::CollectLiveSettings() {
    sys_.CollectMainSettings();
    settings_.ExecutionAddress = PanelModel().FieldText(PanelField::ExecutionAddress);
    settings_.ExecutionBank = PanelModel().FieldText(PanelField::ExecutionBank);
}

void MainWindow::RestorePosition() {
    ReadSettings(host_, settings_, SettingsRead::Position);
    // New windows open beside this one. With nothing stored it opens at the left of the
    // screen, room left for the console; a stored place is pulled back onto a screen when
    // it would leave the window off them.
    SetFrontPanelWindow(this);
    if (!settings_.WindowTop || !settings_.WindowLeft) return PlaceMainWindowFirst(*this);
    PlaceTopLevelWindow(*this, QPoint(*settings_.WindowLeft / kTwipsPerPixel, *settings_.WindowTop / kTwipsPerPixel));
}

void MainWindow::SaveGotoSettings() {
    CollectLiveSettings();
    navo::SaveGotoSettings(host_, settings_);
}

void MainWindow::SaveResetSettings() {
    CollectLiveSettings();
    navo::SaveResetSettings(host_, settings_);
}

void MainWindow::SaveCoMemSettings() {
    CollectLiveSettings();
    navo::SaveCoMemSettings(host_, settings_);
}

void MainWindow::SaveLoadSettings() {
    CollectLiveSettings();
    navo::SaveLoadSettings(host_, settings_);
}

void MainWindow::SaveBootSettings() {
    CollectLiveSettings();
    navo::SaveBootSettings(host_, settings_);
}

void MainWindow::SyncSettings() {
    if (host_.Settings().Sync()) return;
    host_.MessageBox(texts::kSettingsNotSaved + host_.Settings().FileName().toStdString() + ".",
                     texts::kAppTitle, MsgButtons::Ok, MsgIcon::Warning);
}

void MainWindow::SaveAllSettings() {
    CollectLiveSettings();
    disks_->SaveDriveProperties();
    navo::SaveLoadSettings(host_, settings_);
    navo::SaveGotoSettings(host_, settings_);
    navo::SaveCoMemSettings(host_, settings_);
    navo::SaveResetSettings(host_, settings_);
    navo::SaveBootSettings(host_, settings_);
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
