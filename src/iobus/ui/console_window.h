// The window furniture every console device window shares (TTY, CRT, printer, spooler,
// serial and network ports, tape): its place kept in twips under its settings section and
// written only in the normal state, the "7 bits"/"8 bits" and parity items kept in step
// with the model, the I/O properties item, activation, and the unload when it closes
// (also when the program ends).
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/platform.h"

class QMenu;
class QAction;

namespace navo {

class ConsoleDevice;
class DeviceLayer;

// What a console window asks of the rest of the program.
class ConsoleWindowServices {
public:
    virtual ~ConsoleWindowServices() = default;
    // The program's file chooser for one file kind ("tab", "kbd", ...); "" when cancelled.
    virtual std::string GetFileName(std::string_view suggested, std::string_view openSave,
                                    std::string_view extension) = 0;
    // The program's help at a topic context.
    virtual void ShowHelp(int context) = 0;
};

class ConsoleWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ConsoleWindow(Platform& host, QWidget* parent = nullptr);

    // The window state as the settings keep it: 0 normal, 1 minimised, 2 maximised.
    int WindowStateCode() const;

protected:
    // "Top" and "Left" (and "Width", "Height" of the inner area) and "WindowState";
    // missing keys keep the window where and as it is.
    void RestorePlacement(std::string_view section, bool withSize);
    void SavePlacement(std::string_view section, bool withSize);

    // The "Byte Size" and "Parity" submenus of a Settings menu; the printer's names the
    // first "ByteSize".
    struct LineMenus {
        QAction* Bits7 = nullptr;
        QAction* Bits8 = nullptr;
        std::array<QAction*, 4> Parity{};
    };
    LineMenus AddLineMenus(QMenu* settings, std::function<void(bool)> setAscii, std::function<void(int)> setParity,
                           const char* byteSizeCaption = "Byte Size");
    static void ShowLineChecks(const LineMenus& menus, bool ascii, int parity);

    // A checkable menu item; its handler runs on every click.
    QAction* AddItem(QMenu* menu, const char* caption, const char* objectName, std::function<void()> handler,
                     bool checkable = false);

    // The window became the active window.
    virtual void Activated() {}
    // The window unloads: save its settings and give the device back.
    virtual void UnloadWindow() = 0;

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    Platform& host_;
};

// Clears a window's registry entry (`registered`): the device layer forgets its console,
// then the window is hidden and closed, which saves its settings and, while the device
// number still has the window's kind, hands the number back to the generic device. The
// entry is cleared first, so a close handler that reaches back finds nothing to release.
// The objects themselves stay: the caller may be inside one of their operations.
void ReleaseRegisteredWindow(DeviceLayer& devices, ConsoleDevice* console, ConsoleWindow* window, bool& registered);

}  // namespace navo
