// The serial port window: the Test button, the CD, DSR, CTS and On lamps, the status line
// and the event log; the Port menu opens and closes the host port and shows the port's
// properties dialog.
#pragma once

#include <QTimer>

#include "devices/serial_console.h"
#include "iobus/ui/console_window.h"

class QAction;
class QLabel;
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

    SerialConsole& console_;
    QLabel* lamps_[4] = {};
    QLabel* status_;
    QPlainTextEdit* log_;
    QAction* open_ = nullptr;
    QAction* modes_[2] = {};
    QAction* debug_ = nullptr;
    QTimer sync_;
};

// The port's properties: host port (Com1-16, the host's serial ports or a typed path),
// speed, data bits, parity, stop bits and flow control; OK applies them to the port and
// stores them, Cancel changes nothing.
void ShowComProperties(SerialConsole& console, Platform& host, QWidget* parent);

}  // namespace navo
