// The print spooler window: the three destinations, the file name and "Append to file",
// the host printers, and the command button whose caption names the next action.
#pragma once

#include "devices/spooler_console.h"
#include "iobus/ui/console_window.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace navo {

class SpoolerWindow : public ConsoleWindow, public SpoolerView {
    Q_OBJECT
public:
    SpoolerWindow(SpoolerConsole& console, Platform& host, ConsoleWindowServices& services, QWidget* parent = nullptr);
    ~SpoolerWindow() override;

    void ShowWindow() override;
    void ModelChanged() override;

protected:
    void UnloadWindow() override;
    // A double click on the file name box asks for the file, as "Select PRN file" does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectPrnFile();
    void Sync();

    SpoolerConsole& console_;
    ConsoleWindowServices& services_;
    QRadioButton* destinations_[3] = {};
    QCheckBox* append_;
    QLineEdit* file_;
    QComboBox* printers_;
    QPushButton* command_;
    LineMenus line_;
    QAction* inputOptions_[3] = {};
    bool syncing_ = false;
};

}  // namespace navo
