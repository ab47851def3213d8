#include "devices/ui/com_port_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QVBoxLayout>

#include "devices/device_texts.h"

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
    modes_[0] = AddItem(port, "Text", "mnuInputMode0", [this] { console_.InputModeChoice = 0; ToggleLights(); }, true);
    modes_[1] = AddItem(port, "Binary", "mnuInputMode1", [this] { console_.InputModeChoice = 1; ToggleLights(); }, true);
    port->addSeparator();
    AddItem(port, "COM Properties  ...", "mnuPortsProp", [this] { ShowProperties(); });
    AddItem(port, "I/O Properties ...", "mnuIOprops", [this] {
        console_.IOPropertiesCommand();
        ToggleLights();
    });
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    debug_ = AddItem(options, "Debug", "mnuComDebug", [this] { console_.ComDebug = debug_->isChecked(); }, true);

    sync_.setSingleShot(true);
    sync_.setInterval(50);
    connect(&sync_, &QTimer::timeout, this, &ComPortWindow::ToggleLights);
    console_.SetView(this);
}

ComPortWindow::~ComPortWindow() { console_.SetView(nullptr); }

void ComPortWindow::ToggleLights() {
    setWindowTitle(QString::fromStdString(console_.Caption()));
    open_->setText(QString::fromStdString(console_.OpenCloseCaption()));
    const bool states[4] = {console_.Cd, console_.Dsr, console_.Cts, console_.PortOpen()};
    for (int i = 0; i < 4; ++i)
        lamps_[i]->setStyleSheet(states[i] ? QStringLiteral("background:#00ff00; border-radius:6px;")
                                           : QStringLiteral("background:#ff0000; border-radius:6px;"));
    status_->setText(QString::fromStdString(console_.StatusLine()));
    for (int i = 0; i < 2; ++i) {
        modes_[i]->setChecked(console_.InputModeChoice == i);
        modes_[i]->setEnabled(!console_.PortOpen());
    }
    debug_->setChecked(console_.ComDebug);
    const QString text = QString::fromStdString(console_.Log());
    if (log_->toPlainText() != text) {
        log_->setPlainText(text);
        log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
    }
}

void ComPortWindow::ModelChanged() {
    if (!sync_.isActive()) sync_.start();
}

void ComPortWindow::Beep() { QApplication::beep(); }

void ComPortWindow::ShowProperties() {
    ShowComProperties(console_, host_, this);
    ToggleLights();
}

void ComPortWindow::ShowWindow() {
    if (!isVisible()) {
        if (width() < 200) resize(460, 260);
        RestorePlacement(console_.SettingsSection, true);
        ToggleLights();
    }
    show();
    raise();
}

void ComPortWindow::UnloadWindow() {
    if (!console_.Loaded()) return;
    SavePlacement(console_.SettingsSection, true);
    console_.Unload();
}

void ShowComProperties(SerialConsole& console, Platform& host, QWidget* parent) {
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("Properties for Serial %1").arg(console.DeviceNumber));
    auto* form = new QFormLayout(&d);
    auto* port = new QComboBox(&d);
    port->setEditable(true);
    for (int i = 1; i <= 16; ++i) port->addItem(QStringLiteral("Com%1").arg(i));
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) port->addItem(info.systemLocation());
    port->setCurrentText(console.PortName.empty() ? QStringLiteral("Com%1").arg(console.CommPort)
                                                  : QString::fromStdString(console.PortName));
    auto* speed = new QComboBox(&d);
    for (const char* s : {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400",
                          "56000", "57600", "115200", "128000", "256000"})
        speed->addItem(QString::fromLatin1(s));
    speed->setCurrentText(QString::number(console.Settings.Speed));
    auto* data = new QComboBox(&d);
    for (const char* s : {"4", "5", "6", "7", "8"}) data->addItem(QString::fromLatin1(s));
    data->setCurrentText(QString::number(console.Settings.DataBits));
    auto* parity = new QComboBox(&d);
    for (const char* s : {"Even", "Odd", "None", "Mark", "Space"}) parity->addItem(QString::fromLatin1(s));
    parity->setCurrentIndex(static_cast<int>(std::string("eonms").find(console.Settings.Parity)));
    auto* stop = new QComboBox(&d);
    for (const char* s : {"1", "1.5", "2"}) stop->addItem(QString::fromLatin1(s));
    stop->setCurrentText(QString::fromStdString(console.Settings.StopBits));
    auto* flow = new QComboBox(&d);
    for (const char* s : {"None", "Xon/Xoff", "RTS", "Xon/RTS"}) flow->addItem(QString::fromLatin1(s));
    flow->setCurrentIndex(console.Handshaking);
    form->addRow(QStringLiteral("Port:"), port);
    form->addRow(QStringLiteral("Maximum Speed"), speed);
    form->addRow(QStringLiteral("Data Bits:"), data);
    form->addRow(QStringLiteral("Parity:"), parity);
    form->addRow(QStringLiteral("Stop Bits:"), stop);
    form->addRow(QStringLiteral("Flow Control"), flow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
        const QString p = port->currentText();
        int number = console.CommPort;
        std::string path;
        if (p.startsWith(QStringLiteral("Com"))) number = p.mid(3).toInt();
        else path = p.toStdString();
        const bool wasOpen = console.PortOpen();
        if (number != console.CommPort || path != console.PortName) {
            if (wasOpen) console.OpenClose();
            if (!console.SetCommPort(number, path)) {
                host.MessageBox("Invalid Port Number", texts::kProgramName, MsgButtons::Ok, MsgIcon::Warning);
                return;
            }
            if (wasOpen) console.OpenClose();
        }
        const std::string settings = speed->currentText().toStdString() + "," +
                                     parity->currentText().left(1).toStdString() + "," +
                                     data->currentText().toStdString() + "," + stop->currentText().toStdString();
        if (!console.SetSettings(settings)) {
            host.MessageBox("Invalid property value: " + settings, texts::kProgramName, MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        if (!console.SetHandshaking(flow->currentIndex())) {
            host.MessageBox("Invalid property value: Handshaking", texts::kProgramName, MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
        host.WriteSetting(console.SettingsSection, "Settings", console.Settings.Text());
        host.WriteSetting(console.SettingsSection, "CommPort", std::to_string(console.CommPort));
        host.WriteSetting(console.SettingsSection, "PortName", console.PortName);
        host.WriteSetting(console.SettingsSection, "Handshaking", std::to_string(console.Handshaking));
        d.accept();
    });
    d.exec();
}

}  // namespace navo
