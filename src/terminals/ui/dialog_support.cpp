#include "terminals/ui/dialog_support.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QScreen>
#include <QWidget>
#include <string>

#include "iobus/console_window_common.h"

namespace navo {

namespace {

WindowPlacement PlaceOf(const QWidget& w) {
    const QPoint at = w.pos();
    const int state = w.isMinimized() ? 1 : w.isMaximized() ? 2 : 0;
    return {at.y() * kTwipsPerPixel, at.x() * kTwipsPerPixel, 0, 0, state};
}

}  // namespace

void RestoreDialogPlace(QWidget& dialog, Platform& host, std::string_view section) {
    const WindowPlacement p = ReadWindowPlacement(host, section, PlaceOf(dialog), false);
    const QPoint at(p.Left / kTwipsPerPixel, p.Top / kTwipsPerPixel);
    // A place on no screen now leaves the dialog where the window system puts it.
    if (QGuiApplication::screenAt(at + QPoint(16, 16)) != nullptr) dialog.move(at);
}

void SaveDialogPlace(const QWidget& dialog, Platform& host, std::string_view section, bool withState) {
    const WindowPlacement p = PlaceOf(dialog);
    if (withState) {
        SaveWindowPlacement(host, section, p, false);
    } else if (p.State == 0) {
        host.WriteSetting(section, "Top", std::to_string(p.Top));
        host.WriteSetting(section, "Left", std::to_string(p.Left));
    }
}

bool NextTabOnCtrlTab(QTabWidget& tabs, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier) return false;
    tabs.setCurrentIndex((tabs.currentIndex() + 1) % tabs.count());
    return true;
}

}  // namespace navo
