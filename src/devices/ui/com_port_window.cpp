/*
 * Puts a serial console on screen and passes the user's commands to it. Changes the console
 * reports start a short timer, and when it fires ToggleLights rereads the console's whole state
 * into the widgets; menu handlers that need the result at once call ToggleLights themselves. The
 * properties dialog works on the same console: it fills its fields from LoadPropertySettings, and
 * OK hands the fields, gathered by Choices, to ApplyComProperties. Window and dialog hold the
 * console by reference, so it must outlive both.
 */
#include "devices/ui/com_port_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/util/ui/window_place.h"
#include "devices/device_texts.h"
#include "devices/serial_properties.h"

namespace navo {

ComPortWindow::ComPortWindow(SerialConsole& console, Platform& host, QWidget* parent)
    : ConsoleWindow(host, parent), console_(console) {
    setObjectName(QStringLiteral("formComPort"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    auto* top = new QHBoxLayout();
    auto* test = new QPushButton(QStringLiteral("Test"), body);
    test->setObjectName(QStringLiteral("cmdTest"));
    connect(test, &QPushButton::clicked, this, [this] { console_.Test(); });
    top->addWidget(test);
    static constexpr const char* kLampNames[4] = {"CD", "DSR", "CTS", "On"};
    // The order of the lamp names must match the states array in ToggleLights, which colours
    // lamps_ by the same index.
    for (int i = 0; i < 4; ++i) {
        lamps_[i] = new QLabel(body);
        lamps_[i]->setFixedSize(12, 12);
        top->addWidget(lamps_[i]);
        top->addWidget(new QLabel(QString::fromLatin1(kLampNames[i]), body));
    }
    status_ = new QLabel(body);
    status_->setObjectName(QStringLiteral("lblComStatus"));
    top->addWidget(status_, 1);
    column->addLayout(top);
    log_ = new QPlainTextEdit(body);
    log_->setObjectName(QStringLiteral("txtLog"));
    log_->setReadOnly(true);
    column->addWidget(log_, 1);
    setCentralWidget(body);

    QMenu* port = menuBar()->addMenu(QStringLiteral("Port"));
    open_ = AddItem(port, "Open Serial ", "mnuOpen", [this] { console_.OpenClose(); });
    port->addSeparator();
    // The choice takes effect when the port next opens.
    modes_[0] = AddItem(port, "Text", "mnuInputMode0", [this] { ChooseInputMode(SerialConsole::kInputText); }, true);
    modes_[1] = AddItem(port, "Binary", "mnuInputMode1", [this] { ChooseInputMode(SerialConsole::kInputBinary); }, true);
    port->addSeparator();
    AddItem(port, "COM Properties  ...", "mnuPortsProp", [this] { ShowProperties(); });
    AddItem(port, "I/O Properties ...", "mnuIOprops", [this] {
        console_.IOPropertiesCommand();
        ToggleLights();
    });
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    // The click has already toggled the check mark when the handler runs, so isChecked gives the
    // new state.
    debug_ = AddItem(options, "Debug", "mnuComDebug", [this] { console_.ComDebug = debug_->isChecked(); }, true);

    // Single-shot, so the timer stays idle until ModelChanged starts it again.
    sync_.setSingleShot(true);
    sync_.setInterval(50);
    connect(&sync_, &QTimer::timeout, this, &ComPortWindow::ToggleLights);
    // Set last, so that the widgets and the timer are ready when the console reports a change.
    console_.SetView(this);
}

// The console can live on after the window, so it must drop its pointer to this view.
ComPortWindow::~ComPortWindow() { console_.SetView(nullptr); }

void ComPortWindow::ToggleLights() {
    setWindowTitle(QString::fromStdString(console_.Caption()));
    open_->setText(QString::fromStdString(console_.OpenCloseCaption()));
    const bool states[4] = {console_.Cd, console_.Dsr, console_.Cts, console_.PortOpen()};
    for (int i = 0; i < 4; ++i)
        lamps_[i]->setStyleSheet(states[i] ? QStringLiteral("background:#00ff00; border-radius:6px;")
                                           : QStringLiteral("background:#ff0000; border-radius:6px;"));
    status_->setText(QString::fromStdString(console_.StatusLine()));
    // The menu index is compared with the mode's value: with InputModeChoice 1, Text is cleared
    // and Binary is checked.
    for (int i = 0; i < 2; ++i) {
        modes_[i]->setChecked(console_.InputModeChoice == i);
        modes_[i]->setEnabled(console_.InputModeItemsEnabled);
    }
    debug_->setChecked(console_.ComDebug);
    const QString text = QString::fromStdString(console_.Log());
    // Setting the text resets the scroll position and selection, so an unchanged log is left
    // alone; a changed one is scrolled to its newest lines at the end.
    if (log_->toPlainText() != text) {
        log_->setPlainText(text);
        log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
    }
}

// A click flips the item's own check mark, so picking the mode already in use would clear it;
// ToggleLights sets both marks again from the console.
void ComPortWindow::ChooseInputMode(int mode) {
    console_.SetInputModeMenu(mode);
    ToggleLights();
}

// A running timer is not restarted, so steady changes cannot put the refresh off. Changes at 0, 10
// and 40 ms give one refresh at about 50 ms, which shows the state as it is then.
void ComPortWindow::ModelChanged() {
    if (!sync_.isActive()) sync_.start();
}

void ComPortWindow::Beep() { QApplication::beep(); }

void ComPortWindow::ShowProperties() {
    ComPropertiesDialog dialog(console_, this);
    // Blocks until the dialog closes; the refresh afterwards shows settings that OK may have
    // changed.
    dialog.exec();
    ToggleLights();
}

void ComPortWindow::ShowWindow() {
    // Placement is restored only for a hidden window, so showing one that is already open raises
    // it without moving it.
    if (!isVisible()) {
        // The fallback size comes before RestorePlacement, so that it cannot overwrite what is
        // restored.
        if (width() < 200) resize(460, 260);
        RestorePlacement(console_.SettingsSection, true);
        ToggleLights();
    }
    show();
    raise();
}

void ComPortWindow::UnloadWindow() {
    // The console itself records whether it is loaded, so a repeated close neither saves the
    // placement nor unloads twice.
    if (!console_.Loaded()) return;
    SavePlacement(console_.SettingsSection, true);
    console_.Unload();
}

ComPropertiesDialog::ComPropertiesDialog(SerialConsole& console, QWidget* parent)
    : QDialog(parent), console_(console) {
    setObjectName(QStringLiteral("DialogComProperties"));
    auto* column = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabSettings"));
    auto* frame = new QWidget(tabs);
    frame->setObjectName(QStringLiteral("fraSettings"));
    tabs->addTab(frame, QStringLiteral("Properties"));
    column->addWidget(tabs);

    // Builds a box from a table of texts. Choices returns the position in the table as the value,
    // so reordering a table changes what a choice means.
    auto list = [frame](const char* name, const auto& entries) {
        auto* box = new QComboBox(frame);
        box->setObjectName(QString::fromLatin1(name));
        for (const char* e : entries) box->addItem(QString::fromLatin1(e));
        return box;
    };
    auto* grid = new QGridLayout(frame);
    port_ = new QComboBox(frame);
    port_->setObjectName(QStringLiteral("cboPort"));
    port_->setEditable(true);  // a path names a port that is not one of Com1-16
    for (int i = 1; i <= kComPortEntries; ++i) port_->addItem(QStringLiteral("Com%1").arg(i));
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) port_->addItem(info.systemLocation());
    auto* portLabel = new QLabel(QStringLiteral("Port:"), frame);
    portLabel->setBuddy(port_);
    auto* portRow = new QHBoxLayout();
    portRow->addWidget(portLabel);
    portRow->addWidget(port_, 1);
    grid->addLayout(portRow, 0, 0, 1, 2);

    auto* speedFrame = new QGroupBox(QStringLiteral("Maximum Speed"), frame);
    auto* speedLayout = new QVBoxLayout(speedFrame);
    speed_ = list("cboSpeed", kComSpeedEntries);
    speedLayout->addWidget(speed_);
    speedLayout->addStretch(1);
    grid->addWidget(speedFrame, 1, 0);

    auto* flowFrame = new QGroupBox(QStringLiteral("&Flow Control"), frame);
    auto* flowLayout = new QVBoxLayout(flowFrame);
    // Radio buttons with the same parent exclude one another, so the shared group box keeps a
    // single flow choice checked.
    for (int i = 0; i < 4; ++i) {
        flow_[i] = new QRadioButton(QString::fromLatin1(kComFlowEntries[static_cast<std::size_t>(i)]), flowFrame);
        flow_[i]->setObjectName(QStringLiteral("optFlow%1").arg(i));
        flowLayout->addWidget(flow_[i]);
    }
    grid->addWidget(flowFrame, 1, 1, 2, 1);

    auto* lineFrame = new QGroupBox(QStringLiteral("Connection Preferences"), frame);
    auto* lineForm = new QFormLayout(lineFrame);
    dataBits_ = list("cboDataBits", kComDataBitsEntries);
    parity_ = list("cboParity", kComParityEntries);
    stopBits_ = list("cboStopBits", kComStopBitsEntries);
    lineForm->addRow(QStringLiteral("Data Bits:"), dataBits_);
    lineForm->addRow(QStringLiteral("Parity:"), parity_);
    lineForm->addRow(QStringLiteral("Stop Bits:"), stopBits_);
    grid->addWidget(lineFrame, 2, 0);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The fields are read at the click; when the values are refused the dialog stays open with
        // them still in place.
        if (ApplyComProperties(console_, Choices())) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The stored choices are set after the boxes are filled, because an index set on an empty box
    // has no effect.
    const ComPropertyChoices current = LoadPropertySettings(console_);
    // In an editable box this sets the text itself, so a stored path that is not in the list still
    // appears.
    port_->setCurrentText(QString::fromStdString(current.Port));
    speed_->setCurrentIndex(current.Speed);
    parity_->setCurrentIndex(current.Parity);
    dataBits_->setCurrentIndex(current.DataBits);
    stopBits_->setCurrentIndex(current.StopBits);
    // Flow is an index into the four buttons and must be 0 to 3.
    flow_[current.Flow]->setChecked(true);
    setWindowTitle(QStringLiteral("Properties for Serial %1").arg(console_.DeviceNumber));

    // Sized to its contents first, so the centring works with the final size.
    adjustSize();
    CentreOnScreen(*this);
}

ComPropertyChoices ComPropertiesDialog::Choices() const {
    ComPropertyChoices c;
    // Blanks around a typed name are dropped: " Com3 " becomes "Com3".
    c.Port = port_->currentText().trimmed().toStdString();
    c.Speed = speed_->currentIndex();
    c.Parity = parity_->currentIndex();
    c.DataBits = dataBits_->currentIndex();
    c.StopBits = stopBits_->currentIndex();
    // The index of the checked button is the flow value, the reverse of how the constructor checks
    // it.
    for (int i = 0; i < 4; ++i)
        if (flow_[i]->isChecked()) c.Flow = i;
    return c;
}

}  // namespace navo
