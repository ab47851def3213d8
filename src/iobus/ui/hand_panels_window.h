// "Blinking Lights and Flipping Switches": the window of the hand-operated panels, a thin
// view over HandPanels. It draws the model's frames, lamps, switches and texts at their
// places in twips (15 to a pixel), and hands the user's clicks, drags, menu choices and
// file names to the model. Changes are drawn together at the next turn of the event loop,
// so a guest that writes to a panel port in a loop costs one redraw per yield.
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <array>
#include <bitset>
#include <functional>
#include <string>

#include "core/machine.h"
#include "iobus/hand_panels.h"

class QAction;
class QLabel;
class QPushButton;

namespace navo {

class ColourButton;
class Lamp;
class OutputPanelFrame;
class PanelFrameWidget;

class HandPanelsWindow : public QMainWindow, public HandPanelsView {
    Q_OBJECT
public:
    // `askPath(save)` asks the user for a panel file ("" when cancelled).
    HandPanelsWindow(HandPanels& model, Machine& m, std::function<std::string(bool save)> askPath,
                     QWidget* parent = nullptr);
    ~HandPanelsWindow() override;

    // The window's load: the model opens (settings read, panels made and bound) and the
    // window takes its stored size and place.
    void Load();

    // The pop-up menu of a panel as it would open now (for the mouse's right button).
    QMenu* PopupFor(int panel);
    // The properties procedure of a panel: the dialog, and its result applied.
    void ShowProperties(int panel);
    // Draws what changed now instead of at the next turn of the event loop.
    void DrawChanges();

    OutputPanelFrame* FrameWidget(int panel) const { return frames_[static_cast<std::size_t>(panel)]; }
    QWidget* Area() const { return area_; }

    // HandPanelsView
    void PanelCreated(int panel) override;
    void PanelChanged(int panel) override;
    void PanelRaised(int panel) override;
    void PanelsRemoved() override;
    void AddressChanged() override;
    void IOWaitChanged() override;
    void WindowSizeChanged() override;
    void CloseWindow() override;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The address display's widgets, null until the window makes them.
    struct AddressWidgets {
        PanelFrameWidget* Frame;
        std::array<Lamp*, 8> Lamps;
        QLabel* Hex;
        QLabel* Decimal;
    };
    QWidget* BuildArea();
    QAction* BuildMenus();  // returns "Locked"
    PanelFrameWidget* BuildStatusFrame();
    ColourButton* BuildWaitButton();
    Lamp* BuildStatusLamp(const char* name, float left);
    AddressWidgets BuildAddressDisplay(const char* caption, const char* name, float left, uint32_t offColour);
    void DrawPanel(int panel);
    void DrawAddress(const AddressWidgets& w, const AddressDisplay& d);
    void ScheduleDraw();
    void PanelPressed(int panel, QMouseEvent* event);
    void FocusSink();

    HandPanels& model_;
    Machine& m_;
    std::function<std::string(bool)> askPath_;
    // The window's controls, made in this order by the constructor.
    QWidget* const area_;
    QAction* const mnuLocked_;
    QPushButton* const cmdDummy_;  // the focus sink
    PanelFrameWidget* const frmControlStatus_;
    ColourButton* const cmdIOWaitCancel_;
    Lamp* const shpPortRead_;
    Lamp* const shpPortWrite_;
    const AddressWidgets inputAddress_, outputAddress_;
    QMenu* popup_ = nullptr;  // made at each right click on a panel, none before the first
    std::array<OutputPanelFrame*, kPanelSlots> frames_{};  // null where the slot holds no panel
    std::bitset<kPanelSlots> dirty_;
    bool addressDirty_ = false;
    QTimer drawTimer_;
    int dragging_ = -1;  // the panel the area's mouse grab moves
    bool loaded_ = false;
};

}  // namespace navo
