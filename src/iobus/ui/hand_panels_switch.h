// The main window's "Lights and Switches ..." item, a window switch over the program's one
// set of hand-operated panels (the machine's, bound to the port router) and its window, loaded when the item is checked and unloaded when it is unchecked, when the
// window is closed, at machine initialisation and when the program ends.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "core/machine.h"
#include "iobus/hand_panels.h"
#include "iobus/ui/hand_panels_window.h"

class QAction;

namespace navo {

class HandPanelsSwitch : public QObject {
    Q_OBJECT
public:
    // `askPath(save)` asks for a panel file; `item` is the checkable menu item.
    HandPanelsSwitch(Machine& m, HandPanels& panels, std::function<std::string(bool save)> askPath, QAction* item);
    ~HandPanelsSwitch() override;

    HandPanels& Model() { return model_; }
    HandPanelsWindow* Window() const { return window_; }
    // Checked: the window is loaded (if it is not) and shown in the normal state.
    // Unchecked: it is unloaded.
    void SetShown(bool shown);

private:
    Machine& m_;
    HandPanels& model_;
    std::function<std::string(bool)> askPath_;
    QPointer<QAction> item_;
    QPointer<HandPanelsWindow> window_;
};

}  // namespace navo
