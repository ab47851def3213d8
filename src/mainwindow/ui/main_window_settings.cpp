// The main window's life cycle: reading and applying the main settings while it loads,
// the Save menu, and what it writes and closes when it unloads.
#include <QApplication>

#include "core/util/ui/window_place.h"
#include "iobus/console_window_common.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/ui/about_box.h"
#include "mainwindow/ui/main_window.h"

namespace navo {

void MainWindow::Load() {
    panel_->SetVersionText(QStringLiteral("V") + VersionText());
    GetMainSettings(host_, settings_);
    GetCoMemSettings(host_, settings_);
    GetGotoSettings(host_, settings_);
    GetBootSettings(host_, settings_);
    GetLoadSettings(host_, settings_);
    GetResetSettings(host_, settings_);
    ApplySettings();
    SetLabels();
    RestorePosition();
    GetConsoleTypeSettings(host_, settings_);
    io_.Devices.ConsoleTypes = settings_.ConsoleTypes;
}

void MainWindow::ApplySettings() {
    io_.Router.SelectCPU(settings_.InstructionSet);
    io_.Wait.D80ideIOWaitEnabled = settings_.D80ideIOWaitEnabled;
    menus_.mnuD80IDEIOWaitEnabled->setChecked(settings_.D80ideIOWaitEnabled);
    LoadIOMapSettings(host_, io_.Router);
    m_.Mem.CommonStart = settings_.CommonStart;
    m_.Mem.CommonEnd = settings_.CommonEnd;
    m_.Mem.SetCommonAddresses(settings_.CommonStart, settings_.CommonEnd);
    PanelModel().EditField(PanelField::ExecutionAddress, settings_.ExecutionAddress);
    PanelModel().EditField(PanelField::ExecutionBank, settings_.ExecutionBank);
    dis_.UseZilogMnemonics = settings_.UseZilogMnemonics;
    menus_.mnuUseZilogNmemonics->setChecked(dis_.UseZilogMnemonics);
    disks_->ApplySettings();
    loadSave_.LoadAddress = static_cast<int32_t>(settings_.LoadAddress);
    loadSave_.LoadBank = settings_.LoadBank;
    loadSave_.SaveAddress = static_cast<int32_t>(settings_.SaveAddress);
    loadSave_.SaveBank = settings_.SaveBank;
    loadSave_.SaveEnd = static_cast<int32_t>(settings_.SaveEnd);
    loadSave_.SaveMod16 = settings_.SaveMod16;
    loadSave_.LoadSymbols = settings_.LoadSymbols;
    loadSave_.LoadCode = settings_.LoadCode;
}

void MainWindow::CollectLiveSettings() {
    disks_->CollectSettings();
    settings_.ExecutionAddress = PanelModel().FieldText(PanelField::ExecutionAddress);
    settings_.ExecutionBank = PanelModel().FieldText(PanelField::ExecutionBank);
    settings_.CommonStart = m_.Mem.CommonStart;
    settings_.CommonEnd = m_.Mem.CommonEnd;
    settings_.InstructionSet = m_.InstructionSet;
    settings_.D80ideIOWaitEnabled = io_.Wait.D80ideIOWaitEnabled;
    settings_.ConsoleTypes = io_.Devices.ConsoleTypes;
    settings_.UseZilogMnemonics = dis_.UseZilogMnemonics;
    settings_.LoadAddress = static_cast<uint32_t>(loadSave_.LoadAddress);
    settings_.LoadBank = loadSave_.LoadBank;
    settings_.SaveAddress = static_cast<uint32_t>(loadSave_.SaveAddress);
    settings_.SaveBank = loadSave_.SaveBank;
    settings_.SaveEnd = static_cast<uint32_t>(loadSave_.SaveEnd);
    settings_.SaveMod16 = loadSave_.SaveMod16;
    settings_.LoadSymbols = loadSave_.LoadSymbols;
    settings_.LoadCode = loadSave_.LoadCode;
}

void MainWindow::RestorePosition() {
    ReadSettings(host_, settings_, SettingsRead::Position);
    // New windows open beside this one. With nothing stored the window manager places it;
    // a stored place is pulled back onto a screen when it would leave the window off them.
    SetFrontPanelWindow(this);
    if (!settings_.WindowTop || !settings_.WindowLeft) return;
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
    CollectLiveSettings();
    // The place is kept only from the normal state: a minimised or maximised window
    // leaves the one stored before.
    settings_.WindowTop.reset();
    settings_.WindowLeft.reset();
    if (windowState() == Qt::WindowNoState) {
        settings_.WindowTop = geometry().top() * kTwipsPerPixel;
        settings_.WindowLeft = geometry().left() * kTwipsPerPixel;
    }
    SaveUnloadSettings(host_, settings_);
    SaveIOMapSettings(host_, io_.Router);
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
