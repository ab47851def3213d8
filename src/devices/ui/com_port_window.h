// The serial port window: the Test button, the CD, DSR, CTS and On lamps, the status line
// and the event log; the Port menu opens and closes the host port and shows the port's
// properties dialog.
#pragma once

#include <QDialog>
#include <QTimer>

#include "devices/serial_console.h"
#include "devices/serial_properties.h"
#include "iobus/ui/console_window.h"

class QAction;
class QComboBox;
class QLabel;
class QRadioButton;
class QPlainTextEdit;

namespace navo {

class ComPortWindow : public ConsoleWindow, public SerialView {
    Q_OBJECT
public:
    ComPortWindow(SerialConsole& console, Platform& host, QWidget* parent = nullptr);
    ~ComPortWindow() override;

    void ShowWindow() override;
    void ModelChanged() override;
    void Beep() override;

protected:
    void UnloadWindow() override;

private:
    void ToggleLights();
    void ShowProperties();
    void ChooseInputMode(int mode);

    SerialConsole& console_;
    QLabel* lamps_[4] = {};
    QLabel* status_;
    QPlainTextEdit* log_;
    QAction* open_ = nullptr;
    QAction* modes_[2] = {};
    QAction* debug_ = nullptr;
    QTimer sync_;
};

// "Properties for Serial n": on its one "Properties" tab the host port (Com1-16, the host's
// serial ports or a typed path), the speed, the data bits, parity and stop bits, and the
// flow control; OK applies them to the port and stores them, and closes unless a value is
// refused; Cancel changes nothing.
class ComPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    ComPropertiesDialog(SerialConsole& console, QWidget* parent = nullptr);
    ComPropertyChoices Choices() const;

private:
    SerialConsole& console_;
    QComboBox* port_;
    QComboBox* speed_;
    QComboBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QRadioButton* flow_[4] = {};
};

}  // namespace navo
