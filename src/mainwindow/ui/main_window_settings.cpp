// The main window's life cycle: reading and applying the main settings while it loads,
// the Save menu, and what it writes and closes when it unloads.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "core/settings_values.h"
#include "mainwindow/ui/about_box.h"
#include "mainwindow/ui/main_window.h"

namespace navo {

namespace {

// Window positions are stored in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;

}  // namespace

void MainWindow::Load() {
    panel_->SetVersionText(QStringLiteral("V") + VersionText());
    GetMainSettings(host_, settings_);
    GetCoMemSettings(host_, settings_);
    GetGotoSettings(host_, settings_);
    GetBootSettings(host_, settings_);
    GetLoadSettings(host_, settings_);
    GetResetSettings(host_, settings_);
    ApplySettings();
    RestorePosition();
    GetConsoleTypeSettings(host_, settings_);
    io_.Devices.ConsoleTypes = settings_.ConsoleTypes;
}

void MainWindow::ApplySettings() {
    io_.Router.SelectCPU(settings_.InstructionSet);
    io_.Router.SelectIOMap(settings_.SystemIOmap);
    io_.Router.SelectPortValue(settings_.UnusedPortValue);
    m_.Mem.CommonStart = settings_.CommonStart;
    m_.Mem.CommonEnd = settings_.CommonEnd;
    m_.Mem.SetCommonAddresses(settings_.CommonStart, settings_.CommonEnd);
    panel_->SetGotoTexts(QString::fromStdString(settings_.ExecutionAddress),
                         QString::fromStdString(settings_.ExecutionBank));
}

void MainWindow::CollectLiveSettings() {
    settings_.ExecutionAddress = panel_->ExecutionAddressText().toStdString();
    settings_.ExecutionBank = panel_->ExecutionBankText().toStdString();
    settings_.CommonStart = m_.Mem.CommonStart;
    settings_.CommonEnd = m_.Mem.CommonEnd;
    settings_.InstructionSet = m_.InstructionSet;
    settings_.SystemIOmap = io_.Router.SystemIOmap;
    settings_.UnusedPortValue = io_.Router.UnusedPortValue;
    settings_.ConsoleTypes = io_.Devices.ConsoleTypes;
}

void MainWindow::RestorePosition() {
    SettingsAccess a(host_);
    const int top = a.Decimal<int32_t>("Main", "Top", y() * kTwipsPerPixel) / kTwipsPerPixel;
    const int left = a.Decimal<int32_t>("Main", "Left", x() * kTwipsPerPixel) / kTwipsPerPixel;
    // A position left on a screen that is no longer there keeps the window where it is.
    if (QGuiApplication::screenAt(QPoint(left + 20, top + 20)) != nullptr) move(left, top);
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

void MainWindow::SaveAllSettings() {
    CollectLiveSettings();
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
    SaveUnloadSettings(host_, settings_);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isWindow() && w->isVisible()) w->close();
    if (windowState() == Qt::WindowNoState) {
        SettingsAccess a(host_);
        a.WriteDecimal("Main", "Top", static_cast<int64_t>(y()) * kTwipsPerPixel);
        a.WriteDecimal("Main", "Left", static_cast<int64_t>(x()) * kTwipsPerPixel);
    }
    host_.Settings().Sync();
    // The program ends: the run loop returns, and no wait keeps it inside a pass.
    RunState& r = m_.Run;
    r.QuitRequested = true;
    r.Running = false;
    r.IOWaitActive = false;
    if (io_.Router.D80Ide != nullptr) io_.Router.D80Ide->ClearD80IdeInputWait();
}

}  // namespace navo
