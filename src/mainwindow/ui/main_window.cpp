#include "mainwindow/ui/main_window.h"

#include <QCloseEvent>
#include <QLayout>
#include <QVBoxLayout>

#include "iobus/bus_reset.h"
#include "core/number_dialogs.h"
#include "core/timers.h"
#include "mainwindow/ui/about_box.h"
#include "mainwindow/ui/drop_zone_area.h"
#include "mainwindow/ui/help_menu.h"

namespace navo {

MainWindow::MainWindow(NavoSystem& sys, QtPlatform& host, FileDialogRunner& fileDialog, QWidget* parent)
    : QMainWindow(parent),
      sys_(sys),
      m_(sys.M),
      io_(sys.Io),
      host_(host),
      menus_(menuBar()),
      settings_(sys.Settings),
      files_(host, fileDialog),
      dis_(sys.Disasm) {
    setObjectName(QStringLiteral("formNavo"));
    auto* central = new QWidget(this);
    panel_ = new FrontPanelWidget(sys, central);
    labels_ = new StartUpLabels(central);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panel_);
    column->addWidget(labels_);
    setCentralWidget(central);
    m_.AttachPanel(this);
    // The window is its panel: it keeps the size the panel's layout asks for.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    CreateMemoryFileCommands();
    disks_ = std::make_unique<MainWindowDisks>(
        sys_, host_, files_, settings_, menus_, this,
        MainWindowDiskHooks{[this] { PanelModel().StopExe(); }, [this] { PanelModel().ShowSystemConsole(); },
                            [this] { SetLabels(); },
                            [this] {
                                SaveResetSettings();
                                SaveCoMemSettings();
                                SaveBootSettings();
                            }});
    column->addWidget(new DropZoneArea(disks_->Drops(), central));
    ConnectMenus();
    handPanels_ = std::make_unique<HandPanelsSwitch>(
        m_, sys_.Panels,
        [this](bool save) { return files_.GetFileName("", save ? "Save" : "Open", save ? "ioPanels" : "iopanels"); },
        menus_.mnuLS);
    debugger_ = std::make_unique<MainWindowDebugger>(
        m_, dis_, PanelModel(), files_,
        DebuggerItems{*menus_.mnuToolsBP, *menus_.mnuToolsTrace, *menus_.mnuToolsDisplay, *menus_.mnuDebugConsole});
    panel_->DisplayRefresh = [this] { debugger_->Windows().RefreshDisplayIfShown(); };
}

MainWindow::~MainWindow() {
    if (m_.Panel == this) m_.AttachPanel(nullptr);
    panel_->DisplayRefresh = nullptr;
    debugger_.reset();
}

void MainWindow::ConnectMenus() {
    const MainMenus& mm = menus_;
    connect(mm.mnuClearMemory, &QAction::triggered, this, [this] {
        ClearMemory(m_);
        dis_.Symbols.ClearSymbols();
        debugger_->Windows().RefreshDisplayIfShown();
    });
    connect(mm.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    ConnectFileMenus();

    connect(mm.mnuRunStep, &QAction::triggered, this, [this] { PanelModel().RunButtonClick(); });
    connect(panel_, &FrontPanelWidget::runButtonChanged, this,
            [this](const QString& caption) { menus_.mnuRunStep->setText(caption); });
    connect(panel_, &FrontPanelWidget::bootClicked, this, [this] { disks_->Boot(PanelModel(), *panel_); });

    connect(mm.mnuMaxDrives, &QAction::triggered, this, &MainWindow::AskMaxDrives);
    connect(mm.mnuMaxCRTs, &QAction::triggered, this, &MainWindow::AskMaxCRTs);
    connect(mm.mnuMHZ, &QAction::triggered, this, &MainWindow::AskCpuSpeed);

    // The exclusive groups act only on an item that is not checked yet; the selectors set
    // the check marks again from the values either way.
    connect(mm.mnuD80IDEIOWaitEnabled, &QAction::triggered, this,
            [this](bool checked) { io_.Wait.SetIOWaitEnabled(checked); });
    connect(mm.mnuIOreturn00, &QAction::triggered, this, [this] {
        if (io_.Router.UnusedPortValue != 0) io_.Router.SelectPortValue(0);
        ShowPortValue(io_.Router.UnusedPortValue);
    });
    connect(mm.mnuIOreturnFF, &QAction::triggered, this, [this] {
        if (io_.Router.UnusedPortValue == 0) io_.Router.SelectPortValue(255);
        ShowPortValue(io_.Router.UnusedPortValue);
    });
    for (int i = 0; i < kIOMapCount; ++i) {
        connect(mm.mnuMap[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] {
            if (io_.Router.SystemIOmap != i) io_.Router.SelectIOMap(i);
            ShowIOMap(io_.Router.SystemIOmap < kIOMapCount ? io_.Router.SystemIOmap : -1);
        });
    }
    connect(mm.mnuOptions, &QMenu::aboutToShow, this, [this] {
        for (int i = 0; i < kIOMapCount; ++i)
            menus_.mnuMap[static_cast<std::size_t>(i)]->setText(
                QString::fromStdString(io_.Router.IOMapNames[static_cast<std::size_t>(i)]));
    });
    connect(mm.mnuISZ80, &QAction::triggered, this, [this] {
        if (m_.InstructionSet != InstructionSetZ80) io_.Router.SelectCPU(InstructionSetZ80);
        ShowCPU(m_.InstructionSet);
    });
    connect(mm.mnuIS8080, &QAction::triggered, this, [this] {
        if (m_.InstructionSet != InstructionSet8080) io_.Router.SelectCPU(InstructionSet8080);
        ShowCPU(m_.InstructionSet);
    });

    connect(mm.mnuSaveCoMemSettings, &QAction::triggered, this, &MainWindow::SaveCoMemSettings);
    connect(mm.mnuSaveResetSettings, &QAction::triggered, this, &MainWindow::SaveResetSettings);
    connect(mm.mnuSaveBootSettings, &QAction::triggered, this, &MainWindow::SaveBootSettings);
    connect(mm.mnuSaveLoadSettings, &QAction::triggered, this, &MainWindow::SaveLoadSettings);
    connect(mm.mnuSaveGotoSettings, &QAction::triggered, this, &MainWindow::SaveGotoSettings);
    connect(mm.mnuSaveAll, &QAction::triggered, this, &MainWindow::SaveAllSettings);

    connect(mm.mnuHelpContents, &QAction::triggered, this, [this] { ShowHelp(host_, HelpTopic::Contents); });
    connect(mm.mnuHelpIndex, &QAction::triggered, this, [this] { ShowHelp(host_, HelpTopic::Index); });
    connect(mm.mnuHelpHelp, &QAction::triggered, this, [this] { ShowHelp(host_, HelpTopic::HelpOnHelp); });
    connect(mm.mnuHelpAbout, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::SetBootLabels() {
    labels_->SetBootLabels(settings_.BootSector, settings_.BootBank, settings_.BootLoadAddress,
                           settings_.BootExecAddress);
}

void MainWindow::SetResetLabels() { labels_->SetResetLabels(settings_.ResetAddress, settings_.ResetBank); }

void MainWindow::SetCommonStartLabels() {
    labels_->SetCommonStart(m_.Mem.CommonStart);
    labels_->SetCommonEnd(m_.Mem.CommonEnd);
}

void MainWindow::SetLabels() {
    SetBootLabels();
    SetResetLabels();
    SetCommonStartLabels();
}

void MainWindow::ShowIOMap(int item) {
    for (int i = 0; i < kIOMapCount; ++i) menus_.mnuMap[static_cast<std::size_t>(i)]->setChecked(i == item);
}

void MainWindow::ShowPortValue(uint8_t unusedPortValue) {
    menus_.mnuIOreturn00->setChecked(unusedPortValue == 0);
    menus_.mnuIOreturnFF->setChecked(unusedPortValue != 0);
}

void MainWindow::ShowCPU(int instructionSet) {
    const bool i8080 = instructionSet == InstructionSet8080;
    menus_.mnuIS8080->setChecked(i8080);
    menus_.mnuISZ80->setChecked(!i8080);
    panel_->ShowCpuFrames(instructionSet);
}

void MainWindow::AskCpuSpeed() {
    const std::optional<int32_t> n = AskNumber(host_, kCpuSpeedDialog, m_.TStatesPer1us);
    if (!n) return;
    SetClockRate(m_, *n);
    sys_.WriteMainSetting("Devices", "MHZ");
}

void MainWindow::AskMaxCRTs() {
    const std::optional<int32_t> n = AskNumber(host_, kMaxCRTsDialog, settings_.MaxCRTs);
    if (!n) return;
    settings_.MaxCRTs = static_cast<int16_t>(*n);
    sys_.WriteMainSetting("Devices", "MaxCRTs");
}

void MainWindow::AskMaxDrives() {
    const std::optional<int32_t> n = AskNumber(host_, kMaxDrivesDialog, sys_.Disks.MaxDrives());
    if (!n) return;
    disks_->SetMaxDrives(*n);
    sys_.WriteMainSetting("Drives", "MaxDrives");
}

void MainWindow::ShowAbout() {
    FormAbout about(host_, ConfiguredSysInfoProgram(), this);
    about.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}

}  // namespace navo
