/*
 * Gives the console windows their common behaviour on top of a Qt main window. A derived window
 * restores and saves its place under its own settings section, builds its menus from the item
 * helpers and brings the check marks into line itself. A close by the user and one through
 * ReleaseRegisteredWindow both end in closeEvent, which runs the derived unload first.
 */
#include "iobus/ui/console_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>

#include "core/util/ui/window_place.h"
#include "iobus/console_window_common.h"
#include "iobus/device_layer.h"

namespace navo {

ConsoleWindow::ConsoleWindow(Platform& host, QWidget* parent) : QMainWindow(parent), host_(host) {}

int ConsoleWindow::WindowStateCode() const {
    if (isMinimized()) return 1;
    if (isMaximized()) return 2;
    return 0;
}

void ConsoleWindow::RestorePlacement(std::string_view section, bool withSize) {
    const QRect inner = geometry();
    // The fields run top, left, width, height, state, so y comes before x. These current values
    // stand in for keys that are not stored.
    const WindowPlacement current{inner.y() * kTwipsPerPixel, inner.x() * kTwipsPerPixel,
                                  inner.width() * kTwipsPerPixel, inner.height() * kTwipsPerPixel,
                                  WindowStateCode()};
    const WindowPlacement p = ReadWindowPlacement(host_, section, current, withSize);
    if (withSize && p.Width > 0 && p.Height > 0) resize(p.Width / kTwipsPerPixel, p.Height / kTwipsPerPixel);
    // The stored place is the inner area's top left; with none the window manager places
    // the window.
    if (PlaceStored(host_, section))
        PlaceAtStored(*this, QPoint(p.Left / kTwipsPerPixel, p.Top / kTwipsPerPixel), PlaceCorner::Client);
    // The state comes last, so the size and place set above remain the ones the window returns to
    // when restored.
    if (p.State == 1) setWindowState(Qt::WindowMinimized);
    if (p.State == 2) setWindowState(Qt::WindowMaximized);
}

void ConsoleWindow::SavePlacement(std::string_view section, bool withSize) {
    const QRect inner = geometry();
    const WindowPlacement p{inner.y() * kTwipsPerPixel, inner.x() * kTwipsPerPixel, inner.width() * kTwipsPerPixel,
                            inner.height() * kTwipsPerPixel, WindowStateCode()};
    SaveWindowPlacement(host_, section, p, withSize);
}

QAction* ConsoleWindow::AddItem(QMenu* menu, const char* caption, const char* objectName,
                                std::function<void()> handler, bool checkable) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(objectName));
    a->setCheckable(checkable);
    // The signal's checked flag is dropped. Qt does not emit triggered on setChecked, so
    // ShowLineChecks can set the marks without calling a handler.
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return a;
}

// The items form no exclusive group: a click toggles just its own mark, so the owner has to call
// ShowLineChecks afterwards.
ConsoleWindow::LineMenus ConsoleWindow::AddLineMenus(QMenu* settings, std::function<void(bool)> setAscii,
                                                     std::function<void(int)> setParity, const char* byteSizeCaption) {
    LineMenus m;
    QMenu* size = settings->addMenu(QString::fromLatin1(byteSizeCaption));
    size->setObjectName(QStringLiteral("mnuByteSize"));
    m.Bits7 = AddItem(size, "7 bits", "mnu7bits", [setAscii] { setAscii(true); }, true);
    m.Bits8 = AddItem(size, "8 bits", "mnu8bits", [setAscii] { setAscii(false); }, true);
    QMenu* parity = settings->addMenu(QStringLiteral("Parity"));
    parity->setObjectName(QStringLiteral("mnuParity"));
    static constexpr const char* kCaptions[4] = {"Zero", "One", "Even", "Odd"};
    static constexpr const char* kNames[4] = {"mnuZero", "mnuOne", "mnuEven", "mnuOdd"};
    for (int p = 0; p < 4; ++p)
        m.Parity[p] = AddItem(parity, kCaptions[p], kNames[p], [setParity, p] { setParity(p); }, true);
    return m;
}

void ConsoleWindow::ShowLineChecks(const LineMenus& menus, bool ascii, int parity) {
    menus.Bits7->setChecked(ascii);
    menus.Bits8->setChecked(!ascii);
    for (int p = 0; p < 4; ++p) menus.Parity[p]->setChecked(ParityMenuItem(parity) == p);
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    UnloadWindow();
    QMainWindow::closeEvent(event);
}

void ConsoleWindow::changeEvent(QEvent* event) {
    // The event comes on losing activation too; the test lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
    QMainWindow::changeEvent(event);
}

void ReleaseRegisteredWindow(DeviceLayer& devices, ConsoleDevice* console, ConsoleWindow* window, bool& registered) {
    if (!registered) return;
    registered = false;
    devices.DetachConsole(console);
    if (window == nullptr) return;
    window->hide();
    // Qt sends a close event to a hidden window as well, so the unload still runs.
    window->close();
}

}  // namespace navo
