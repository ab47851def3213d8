#include "iobus/ui/dialog_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "iobus/console_window_common.h"

namespace navo {

namespace {

WindowPlacement PlaceOf(const QWidget& w) {
    const QPoint at = w.pos();
    const int state = w.isMinimized() ? 1 : w.isMaximized() ? 2 : 0;
    return {at.y() * kTwipsPerPixel, at.x() * kTwipsPerPixel, 0, 0, state};
}

// Saves the place of the dialog it watches when the dialog is hidden.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget& dialog, Platform& host, std::string section)
        : QObject(&dialog), dialog_(dialog), host_(host), section_(std::move(section)) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Hide && !event->spontaneous())
            SaveDialogPlace(dialog_, host_, section_, false);
        return false;
    }

private:
    QWidget& dialog_;
    Platform& host_;
    std::string section_;
};

}  // namespace

void RestoreDialogPlace(QWidget& dialog, Platform& host, std::string_view section) {
    const WindowPlacement here = PlaceOf(dialog);
    const WindowPlacement p = ReadWindowPlacement(host, section, here, false);
    if (p.Top == here.Top && p.Left == here.Left) return;  // nothing stored: left where it is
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

void KeepDialogPlace(QWidget& dialog, Platform& host, std::string section) {
    RestoreDialogPlace(dialog, host, section);
    new PlaceKeeper(dialog, host, std::move(section));
}

}  // namespace navo
