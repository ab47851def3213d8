// The network port window: the event log of one network port filling the window, the
// caption ending with the latest event, and the Server, Client and Settings menus and
// "Reset Net I/O".
#pragma once

#include <QTimer>

#include "devices/net_port.h"
#include "iobus/ui/console_window.h"

class QAction;
class QPlainTextEdit;

namespace navo {

class NetPortWindow : public ConsoleWindow, public NetPortView {
    Q_OBJECT
public:
    NetPortWindow(NetPortConsole& console, Platform& host, QWidget* parent = nullptr);
    ~NetPortWindow() override;

    void ShowWindow() override;
    void ModelChanged() override;

protected:
    void UnloadWindow() override;

private:
    void BuildMenus();
    void Sync();
    void Restart(int mode);

    NetPortConsole& console_;
    QPlainTextEdit* log_;
    QTimer sync_;
    LineMenus line_;
    QAction* sendTypes_[8] = {};
    QAction* crlf_ = nullptr;
    QAction* issue_ = nullptr;
};

}  // namespace navo
